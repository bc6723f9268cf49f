/*
 * Reads and writes the three running indices as tag lines of the index file in a given folder.
 * ReadIndexFile parses whatever text it got and, only when a report is wanted, sorts the outcome
 * into one of three cases: an unreadable file, an empty or tagless text, or a text with some tags
 * missing or odd values. WriteIndexFile rebuilds the whole file from the three fields in a fixed
 * order, using the same tags the reader looks up.
 */
#include "config/index_file.hpp"

#include "config/tag_fields.hpp"
#include "config/tag_text.hpp"
#include "config/text_file.hpp"
#include "platform/common/text.hpp"

namespace korvane {

FileIndices ReadIndexFile(const std::filesystem::path& folder, LoadReport* report) {
  std::error_code error;
  const auto read = ReadTextFile(folder / kIndexFileName, &error);
  // An unreadable or missing file parses as empty text, which gives 0 for all three indices.
  const std::u16string text = read.value_or(u"");
  TagFieldReader fields(text);
  FileIndices indices;
  indices.savefileind = fields.Integer(u"savefileind");
  indices.jpegind = fields.Integer(u"jpegind");
  indices.jpegind2 = fields.Integer(u"jpegind2");
  if (report == nullptr) return indices;

  // A missing file is the first start: the indices begin at 0 and nothing
  // is lost.
  report->found = read || error != std::errc::no_such_file_or_directory;
  report->ignored.clear();
  if (!read) {
    if (report->found)
      report->ignored.push_back("cannot be read: " + error.message() + "; every index starts at 0");
  } else if (!fields.AnyFound()) {
    report->ignored.push_back(IsBlankText(text)
                                  ? "is empty; every index starts at 0"
                                  : "holds none of its tags; every index starts at 0");
  } else {
    // Missing tags are listed only when some tag was found, so an empty file never lists all
    // three.
    if (const auto missing = fields.Missing(); !missing.empty())
      report->ignored.push_back(MissingTagsNote(missing, "it starts at 0", "they start at 0"));
    report->ignored.insert(report->ignored.end(), fields.oddValues().begin(),
                           fields.oddValues().end());
  }
  return indices;
}

bool WriteIndexFile(const std::filesystem::path& folder, const FileIndices& indices,
                    std::string* why) {
  const auto number = [](std::int32_t value) {
    return platform::Utf8ToUtf16(std::to_string(value));
  };
  return ReplaceTextFile(folder / kIndexFileName,
                         TagLine(u"savefileind", number(indices.savefileind)) +
                             TagLine(u"jpegind", number(indices.jpegind)) +
                             TagLine(u"jpegind2", number(indices.jpegind2)),
                         why);
}

}  // namespace korvane
