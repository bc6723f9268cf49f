#include "output/file_output.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>

#include "output/key_script_player.hpp"
#include "platform/common/log.hpp"
#include "platform/common/text.hpp"

namespace korvane {
namespace {

// The streams leave the system's reason in errno.
void LogFileFailure(const std::string& what) {
  const int error = errno;
  platform::Log(platform::LogLevel::kError,
                what + ": " + (error != 0 ? platform::ErrnoText(error) : "unknown reason"));
}

}  // namespace

void ToFileText(std::u16string& text) {
  static constexpr std::array<std::u16string_view, 2> kFileTokens{u"{ENTER}", u"{TAB}"};
  text = ExpandRepeats(text, kFileTokens);
  platform::ReplaceAll(text, u"{ENTER}", u"\r\n");
  platform::ReplaceAll(text, u"{TAB}", u"\t");
}

std::u16string BuildOutputFileName(std::u16string_view templateText, std::int32_t& index,
                                   const FileNameServices& services) {
  std::u16string t(templateText);
  platform::ReplaceAll(t, u"{ENTER}", u"");
  platform::ReplaceAll(t, u"{TAB}", u"");
  if (platform::ReplaceAll(t, u"<FILE_IND>", platform::Utf8ToUtf16(std::to_string(index))) > 0) {
    ++index;
    if (services.indexAdvanced) services.indexAdvanced();
  }

  const size_t slash = t.rfind(u'/');
  std::u16string directory = slash == std::u16string::npos ? u"" : t.substr(0, slash);
  std::u16string name = slash == std::u16string::npos ? t : t.substr(slash + 1);
  const size_t dot = name.rfind(u'.');
  const std::u16string extension = dot == std::u16string::npos ? u"" : name.substr(dot);
  if (!extension.empty() && extension.size() < name.size() &&
      name.find(extension, name.size() - extension.size() - 1) != std::u16string::npos) {
    platform::ReplaceAll(name, extension, u"");
  }
  if (!directory.empty() && !directory.ends_with(u'/')) directory += u'/';

  std::u16string path = directory + services.render(name) + extension;
  ToFileText(path);
  std::erase(path, u'\r');
  std::replace(path.begin(), path.end(), u'\n', u' ');
  std::replace(path.begin(), path.end(), u'\t', u' ');
  std::erase_if(path, [](char16_t c) {
    return std::u16string_view(u"*?<>\"|").find(c) != std::u16string_view::npos;
  });
  return path;
}

bool WriteOutputFile(std::u16string_view path, std::u16string_view text, std::int32_t savefilemode,
                     platform::Desktop& desktop) {
  const std::string name = platform::Utf16ToUtf8(path);
  std::ofstream file(name,
                     std::ios::binary | (savefilemode != 0 ? std::ios::trunc : std::ios::app));
  if (!file) {
    LogFileFailure("cannot open " + name);
    desktop.ShowMessage(u"The file \"" + std::u16string(path) + u"\" can Not be opened!",
                        u"File Open Error", platform::MessageIcon::kError);
    return false;
  }
  const std::string bytes = platform::Utf16ToUtf8(text);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) {
    LogFileFailure("cannot write " + name);
    return false;
  }
  return true;
}

}  // namespace korvane
