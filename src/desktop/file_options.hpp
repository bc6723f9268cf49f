// The rules of "File options": the selected tab's output file as a folder,
// a name format and an extension in separate fields, its write mode, and
// the running file index shared by all tabs. Folders are separated by "/".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/main_window_view.hpp"

namespace korvane {

// "Save Path:" (a folder, "*" and the extension) and "Filename format:".
struct FileNameFields {
  std::u16string savePath;
  std::u16string format;
  friend bool operator==(const FileNameFields&, const FileNameFields&) = default;
};

class CFileOptionsDlg {
 public:
  // What the fields show for a tab that names no file yet: "file.txt" in
  // the program folder, where relative output names are written.
  static constexpr std::u16string_view kDefaultSavePath = u"*.txt";
  static constexpr std::u16string_view kDefaultFormat = u"file";

  explicit CFileOptionsDlg(const FileOptions& options) : options_(options) {}

  // The fields on opening.
  FileNameFields NameFields() const;
  // "Current index:" on opening, in decimal.
  std::u16string IndexText() const;
  // "Rewrite" is checked for write mode 1, "Append" otherwise.
  bool IsRewrite() const { return options_.savefilemode == 1; }

  // The radio buttons set the write mode at once: Append 0, Rewrite 1.
  void OnWriteMode(std::int32_t mode) { options_.savefilemode = mode; }

  // "Filename format:" after every change: a name holds no folder
  // separator, neither "/" nor "\".
  static std::u16string FilterFormat(std::u16string_view format);
  // The fields after "Browse" chose `file`: its folder, "/*." and its
  // extension, and its name without the extension.
  static FileNameFields FromChosenFile(std::u16string_view file);
  // The format after "Edit Format": one line (LF and tab become spaces,
  // CR goes), filtered.
  static std::u16string FlattenFormat(std::u16string_view edited);

  // OK: the pattern from the folder and extension of "Save Path:" and the
  // format (".txt" when the path has no extension), and the index from
  // the digits of "Current index:" (all else is ignored; none give 0).
  void OnOK(const FileNameFields& fields, std::u16string_view indexText);

  const FileOptions& Options() const { return options_; }

 private:
  FileOptions options_;
};

}  // namespace korvane
