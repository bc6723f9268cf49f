// Writing a rendered document to a text file: the key script turned into
// file text, the file name built from a template with a running index, and
// the file appended to or rewritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/common/desktop.hpp"

namespace korvane {

// {ENTER} (and {ENTER n}) becomes CR LF and {TAB} a tab; every other brace
// token stays as written.
void ToFileText(std::u16string& text);

struct FileNameServices {
  // The document's rendering of a name: the program's template pass, then
  // the formatter.
  std::function<std::u16string(std::u16string_view)> render;
  // Called after the index has gone up, to save it.
  std::function<void()> indexAdvanced;
};

// Whether a file-name template numbers its files with "<FILE_IND>".
bool UsesFileIndex(std::u16string_view templateText);

// A file-name template without its {ENTER} and {TAB} tokens, in the parts a
// file name is built from: the folder (with its closing "/", or empty), the
// name, which alone is rendered with the document, and the extension (from
// the name's last "."), which the name then no longer ends with.
struct FileNameParts {
  std::u16string directory;
  std::u16string name;
  std::u16string extension;
};
FileNameParts SplitFileNameTemplate(std::u16string_view templateText);
// The same parts of a path taken as it is, key tokens and all.
FileNameParts SplitOutputPath(std::u16string_view path);

// The path for a file-name template: "<FILE_IND>" becomes the index (which
// then goes up, except at its end, 2147483647, where it stays), the name
// part is rendered, and characters no file name may hold are removed. "/"
// separates folders, and only the template's: in the rendered name "/" and
// "\" become "_", and a name "." or ".." becomes "_".
std::u16string BuildOutputFileName(std::u16string_view templateText, std::int32_t& index,
                                   const FileNameServices& services);

// The file that a built name names, as the file system takes it: a relative
// name starts in `folder`.
std::filesystem::path OutputFilePath(std::u16string_view name, const std::filesystem::path& folder);

// Appends (`savefilemode` 0) or rewrites (otherwise) the file with the text
// in UTF-8, all or nothing: a rewrite replaces the file only once the new
// text is completely written, and an append that fails leaves the file as
// it was. A numbered name (`numberedName`: its template used "<FILE_IND>")
// is rewritten only as a new file, never over one that exists. A file that
// cannot be opened or written is reported ("File Open Error") and the
// result is false.
bool WriteOutputFile(const std::filesystem::path& path, std::u16string_view text,
                     std::int32_t savefilemode, platform::Desktop& desktop,
                     bool numberedName = false);

}  // namespace korvane
