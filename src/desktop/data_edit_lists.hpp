// The lists of the "Edit Data" dialog: the keys, the document fields and the
// windows, each entry with the text it inserts into the edited text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// What the dialog edits: a tab's template, or an output file-name format.
enum class DataEditMode : std::int32_t { kTemplate = 0, kFileName = 1 };

struct EditListEntry {
  std::u16string name;         // the "Options" column
  std::u16string description;  // the "Description" column
  std::u16string inserted;     // what "<<" inserts for it
};

// The key list: key tokens for a template, the file index for a file name.
const std::vector<EditListEntry>& KeyListEntries(DataEditMode mode);

// The field list, the same in both modes: the placeholder vocabulary.
const std::vector<EditListEntry>& FieldListEntries();

// The window list: one entry per title, inserting a window section for it.
std::vector<EditListEntry> WindowListEntries(const std::vector<std::u16string>& titles);

// The text inserted for an entry name: the inserted text of the entry of
// exactly that name, else the name itself.
std::u16string InsertedText(const std::vector<EditListEntry>& entries, std::u16string_view name);

}  // namespace korvane
