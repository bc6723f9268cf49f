// Writing a rendered document to a text file: the key script turned into
// file text, the file name built from a template with a running index, and
// the file appended to or rewritten.
#pragma once

#include <cstdint>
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

// The path for a file-name template: "<FILE_IND>" becomes the index (which
// then goes up), the name part is rendered, and characters no file name may
// hold are removed. "/" separates folders.
std::u16string BuildOutputFileName(std::u16string_view templateText, std::int32_t& index,
                                   const FileNameServices& services);

// Appends (`savefilemode` 0) or rewrites (otherwise) the file with the text
// in UTF-8. A file that cannot be opened is reported ("File Open Error").
bool WriteOutputFile(std::u16string_view path, std::u16string_view text, std::int32_t savefilemode,
                     platform::Desktop& desktop);

}  // namespace korvane
