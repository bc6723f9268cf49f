#include "config/index_file.hpp"

#include "config/tag_text.hpp"
#include "config/text_file.hpp"
#include "platform/common/text.hpp"

namespace korvane {

FileIndices ReadIndexFile(const std::filesystem::path& folder) {
  const std::u16string text = ReadTextFile(folder / kIndexFileName).value_or(u"");
  TagScanner scanner(text);
  FileIndices indices;
  indices.savefileind = ParseTagInteger(scanner.Next(u"savefileind"));
  indices.jpegind = ParseTagInteger(scanner.Next(u"jpegind"));
  indices.jpegind2 = ParseTagInteger(scanner.Next(u"jpegind2"));
  return indices;
}

bool WriteIndexFile(const std::filesystem::path& folder, const FileIndices& indices) {
  const auto number = [](std::int32_t value) {
    return platform::Utf8ToUtf16(std::to_string(value));
  };
  return ReplaceTextFile(folder / kIndexFileName,
                         TagLine(u"savefileind", number(indices.savefileind)) +
                             TagLine(u"jpegind", number(indices.jpegind)) +
                             TagLine(u"jpegind2", number(indices.jpegind2)));
}

}  // namespace korvane
