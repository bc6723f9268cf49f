#include "output/file_output.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <limits>

#include "output/key_script_player.hpp"
#include "platform/common/file_append.hpp"
#include "platform/common/file_replace.hpp"
#include "platform/common/log.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane {
namespace {

constexpr std::u16string_view kFileIndexPlaceholder = u"<FILE_IND>";

// A file-name template without its {ENTER} and {TAB} tokens.
std::u16string WithoutKeyTokens(std::u16string_view templateText) {
  std::u16string t(templateText);
  platform::ReplaceAll(t, u"{ENTER}", u"");
  platform::ReplaceAll(t, u"{TAB}", u"");
  return t;
}

// File text that is part of a path: no line breaks or tabs, and none of the
// characters a file name may not hold (a 0 would end the name where the
// file system reads it).
std::u16string PathText(std::u16string text) {
  ToFileText(text);
  std::erase(text, u'\r');
  std::replace(text.begin(), text.end(), u'\n', u' ');
  std::replace(text.begin(), text.end(), u'\t', u' ');
  std::erase_if(text, [](char16_t c) {
    return c == u'\0' || std::u16string_view(u"*?<>\"|").find(c) != std::u16string_view::npos;
  });
  return text;
}

// The rendered name part: document text names no folder, neither by a
// separator nor as "." or "..".
std::u16string NameText(std::u16string rendered) {
  std::replace(rendered.begin(), rendered.end(), u'/', u'_');
  std::replace(rendered.begin(), rendered.end(), u'\\', u'_');
  rendered = PathText(std::move(rendered));
  return rendered == u"." || rendered == u".." ? u"_" : rendered;
}

// The folder, the name and the extension of a path; a name that ends with
// its extension loses every occurrence of it.
FileNameParts SplitPath(std::u16string_view t) {
  const size_t slash = t.rfind(u'/');
  // The folder keeps its "/": the root folder is "/", not nothing.
  std::u16string directory(slash == std::u16string_view::npos ? u"" : t.substr(0, slash + 1));
  std::u16string name(slash == std::u16string_view::npos ? t : t.substr(slash + 1));
  const size_t dot = name.rfind(u'.');
  std::u16string extension = dot == std::u16string::npos ? u"" : name.substr(dot);
  if (!extension.empty() && extension.size() < name.size() &&
      name.find(extension, name.size() - extension.size() - 1) != std::u16string::npos) {
    platform::ReplaceAll(name, extension, u"");
  }
  return {std::move(directory), std::move(name), std::move(extension)};
}

bool Failed(const std::filesystem::path& path, const std::string& why, platform::Desktop& desktop) {
  platform::Log(platform::LogLevel::kError,
                "cannot write " + platform::Utf8OfPath(path) + ": " + why);
  desktop.ShowMessage(
      u"The file \"" + platform::Utf8ToUtf16(platform::Utf8OfPath(path)) + u"\" can Not be opened!",
      u"File Open Error", platform::MessageIcon::kError);
  return false;
}

// A device or a pipe (a printer, another program) has no old content to
// keep: it is written as a stream, as it always was.
void WriteStream(const std::filesystem::path& path, const std::string& bytes, std::string& why) {
  errno = 0;
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  if (stream) stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream.flush()) {
    why = std::string(stream.is_open() ? "writing: " : "opening: ") +
          (errno != 0 ? platform::ErrnoText(errno) : "unknown reason");
  }
}

// Replaces the file whole, or leaves it as it was. A symbolic link is
// followed, as the operator placed it; a numbered name makes only new files.
void Rewrite(const std::filesystem::path& path, const std::string& bytes, bool numberedName,
             std::string& why) {
  std::error_code error;
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, error));
  if (numberedName) {
    if (!exists && platform::CreateFileContent(path, bytes, platform::Durability::kSynced, &why)) {
      return;
    }
    if (exists || std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
      why =
          "it exists, and a numbered name never writes over a file (the file index was set back, "
          "could not be saved, or is at its end)";
    }
    return;
  }
  const std::filesystem::file_status target = std::filesystem::status(path, error);
  if (std::filesystem::exists(target) && !std::filesystem::is_regular_file(target) &&
      !std::filesystem::is_directory(target)) {
    WriteStream(path, bytes, why);
    return;
  }
  std::filesystem::path file = path;
  if (exists && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    if (auto resolved = std::filesystem::canonical(path, error); !error) file = std::move(resolved);
  }
  platform::ReplaceFileContent(file, bytes, platform::Durability::kSynced, &why);
}

}  // namespace

void ToFileText(std::u16string& text) {
  static constexpr std::array<std::u16string_view, 2> kFileTokens{u"{ENTER}", u"{TAB}"};
  text = ExpandRepeats(text, kFileTokens);
  platform::ReplaceAll(text, u"{ENTER}", u"\r\n");
  platform::ReplaceAll(text, u"{TAB}", u"\t");
}

bool UsesFileIndex(std::u16string_view templateText) {
  return WithoutKeyTokens(templateText).find(kFileIndexPlaceholder) != std::u16string::npos;
}

FileNameParts SplitFileNameTemplate(std::u16string_view templateText) {
  return SplitPath(WithoutKeyTokens(templateText));
}

FileNameParts SplitOutputPath(std::u16string_view path) {
  return SplitPath(path);
}

std::u16string BuildOutputFileName(std::u16string_view templateText, std::int32_t& index,
                                   const FileNameServices& services) {
  std::u16string t = WithoutKeyTokens(templateText);
  if (platform::ReplaceAll(t, kFileIndexPlaceholder, platform::Utf8ToUtf16(std::to_string(index))) >
      0) {
    if (index < std::numeric_limits<std::int32_t>::max()) {
      ++index;
      if (services.indexAdvanced) services.indexAdvanced();
    } else {
      platform::Log(platform::LogLevel::kWarning,
                    "the file index is at its end (" + std::to_string(index) +
                        "): it stays there, and a file of that number is never written over");
    }
  }

  FileNameParts parts = SplitPath(t);
  return PathText(std::move(parts.directory)) + NameText(services.render(parts.name)) +
         PathText(std::move(parts.extension));
}

std::filesystem::path OutputFilePath(std::u16string_view name,
                                     const std::filesystem::path& folder) {
  const std::filesystem::path path = platform::PathOfUtf8(platform::Utf16ToUtf8(name));
  return path.is_relative() ? folder / path : path;
}

bool WriteOutputFile(const std::filesystem::path& path, std::u16string_view text,
                     std::int32_t savefilemode, platform::Desktop& desktop, bool numberedName) {
  std::string why;
  if (path.native().find('\0') != std::string::npos) {
    why = "a file name cannot hold a 0 character";
  } else if (savefilemode == 0) {
    platform::AppendFileContent(path, platform::Utf16ToUtf8(text), why);
  } else {
    Rewrite(path, platform::Utf16ToUtf8(text), numberedName, why);
  }
  // Each step says why when it fails.
  return why.empty() || Failed(path, why, desktop);
}

}  // namespace korvane
