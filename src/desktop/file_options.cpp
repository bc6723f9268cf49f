/*
 * Converts a tab's output pattern to and from the dialog's two fields. On opening, the stored
 * pattern is split into a path (folder, "*" and extension) and a name format. On OK, the folder
 * and extension of the path are joined again around the filtered format. Browse and Edit Format
 * only produce new field values, and the options change only in OnWriteMode and OnOK.
 */
#include "desktop/file_options.hpp"

#include <algorithm>

#include "config/tag_text.hpp"
#include "output/file_output.hpp"
#include "platform/common/text.hpp"

namespace korvane {
namespace {

// The folder of a path, without its closing "/" (but "/" itself for the
// root), and its last element.
std::pair<std::u16string_view, std::u16string_view> FolderAndLast(std::u16string_view path) {
  // Only "/" separates. For example "/out/a.txt" gives {"/out", "a.txt"}, "/a.txt" gives {"/",
  // "a.txt"}, and "a.txt" gives {"", "a.txt"}.
  const size_t slash = path.rfind(u'/');
  if (slash == std::u16string_view::npos) return {u"", path};
  return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

FileNameFields CFileOptionsDlg::NameFields() const {
  if (options_.filename.empty())
    return {std::u16string(kDefaultSavePath), std::u16string(kDefaultFormat)};
  const FileNameParts parts = SplitOutputPath(options_.filename);
  return {parts.directory + u"*" + parts.extension, parts.name};
}

std::u16string CFileOptionsDlg::IndexText() const {
  return platform::Utf8ToUtf16(std::to_string(options_.savefileind));
}

std::u16string CFileOptionsDlg::FilterFormat(std::u16string_view format) {
  std::u16string filtered(format);
  std::erase_if(filtered, [](char16_t c) { return c == u'/' || c == u'\\'; });
  return filtered;
}

FileNameFields CFileOptionsDlg::FromChosenFile(std::u16string_view file) {
  const auto [folder, name] = FolderAndLast(file);
  const size_t dot = name.rfind(u'.');
  const std::u16string_view extension =
      dot == std::u16string_view::npos ? u"" : name.substr(dot + 1);
  const std::u16string_view title = name.substr(0, dot);
  std::u16string savePath(folder);
  // A root folder "/" already ends in the separator and an empty folder stays empty, so neither
  // gains a "/".
  if (!savePath.empty() && !savePath.ends_with(u'/')) savePath += u'/';
  return {savePath + u"*." + std::u16string(extension), FilterFormat(title)};
}

std::u16string CFileOptionsDlg::FlattenFormat(std::u16string_view edited) {
  std::u16string flat(edited);
  // For example "a\r\nb\tc" becomes "a b c". CR is removed before LF is replaced, so a CRLF line
  // end turns into one space, not two.
  std::erase(flat, u'\r');
  std::replace(flat.begin(), flat.end(), u'\n', u' ');
  std::replace(flat.begin(), flat.end(), u'\t', u' ');
  return FilterFormat(flat);
}

void CFileOptionsDlg::OnOK(const FileNameFields& fields, std::u16string_view indexText) {
  const auto [folder, last] = FolderAndLast(fields.savePath);
  const size_t dot = last.rfind(u'.');
  const std::u16string_view extension = dot == std::u16string_view::npos ? u"" : last.substr(dot);
  std::u16string pattern(folder);
  if (!pattern.empty() && !pattern.ends_with(u'/')) pattern += u'/';
  pattern += FilterFormat(fields.format);
  pattern += extension.empty() ? u".txt" : extension;
  options_.filename = std::move(pattern);
  options_.savefileind = ParseTagInteger(indexText);
}

}  // namespace korvane
