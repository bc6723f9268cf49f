/*
 * Supplies the rows of the Edit Data dialog's key, field and window lists, and maps a picked name
 * to the text it inserts. The key and field lists are static and built once. The window list is
 * built for each call from the titles it is given.
 */
#include "desktop/data_edit_lists.hpp"

#include "output/key_script_player.hpp"
#include "recognition/placeholders.hpp"

namespace korvane {

const std::vector<EditListEntry>& KeyListEntries(DataEditMode mode) {
  // Each entry gives a name, a description and the inserted text. Ranges such as F1-F12 insert one
  // sample key, for example {F1}.
  static const std::vector<EditListEntry> keys{
      {u"TAB", u"Tab Button", u"{TAB}"},
      {u"ENTER", u"Enter Button", u"{ENTER}"},
      {u"CLEAR", u"Clear Field", u"{HOME}{SHIFT}{END}{/SHIFT}"},
      {u"SPACE", u"Space Button", u"{SPACE}"},
      {u"LEFT", u"Left Arrow", u"{LEFT}"},
      {u"RIGHT", u"Right Arrow", u"{RIGHT}"},
      {u"UP", u"Up Arrow", u"{UP}"},
      {u"DOWN", u"Down Arrow", u"{DOWN}"},
      {u"BS", u"Backspace", u"{BS}"},
      {u"DELETE", u"Delete", u"{DELETE}"},
      {u"SHIFT", u"Shift Button", u"{SHIFT}{/SHIFT}"},
      {u"ALT", u"Alt Button", u"{ALT}{/ALT}"},
      {u"CTRL", u"Control Button", u"{CTRL}{/CTRL}"},
      {u"INSERT", u"Insert Button", u"{INSERT}"},
      {u"PGUP", u"Page Up Button", u"{PGUP}"},
      {u"PGDOWN", u"Page Down Button", u"{PGDOWN}"},
      {u"HOME", u"Home Button", u"{HOME}"},
      {u"END", u"End Button", u"{END}"},
      {u"WIN_KEY", u"Windows logo Button", u"{WIN_KEY}{/WIN_KEY}"},
      {u"F1-F12", u"F1 - F12 Buttons", u"{F1}"},
      {u"NUM0 - NUM9", u"Numpad 0 - Numpad 9 Buttons", u"{NUM_0}"},
      {u"A-Z", u"A - Z keyboard buttons", u"{A}"},
      {u"0-9", u"0 - 9 Buttons", u"{0}"},
      {u"WAIT", u"Time to wait in milisec", u"{WAIT 500}"},
      {u"{##}", u"Window name", u"{#Notepad#}"},
  };
  static const std::vector<EditListEntry> fileIndex{
      {u"FILE_IND", u"", std::u16string(kFileIndexPlaceholder)}};
  // File-name mode offers only the file-index placeholder in place of the key list.
  return mode == DataEditMode::kFileName ? fileIndex : keys;
}

const std::vector<EditListEntry>& FieldListEntries() {
  // Built on the first call from the placeholder vocabulary, and kept for the run.
  static const std::vector<EditListEntry> fields = [] {
    std::vector<EditListEntry> entries;
    for (const PlaceholderEntry& entry : PlaceholderVocabulary()) {
      entries.push_back({std::u16string(entry.name), std::u16string(entry.description),
                         std::u16string(entry.insertedText)});
    }
    return entries;
  }();
  return fields;
}

std::vector<EditListEntry> WindowListEntries(const std::vector<std::u16string>& titles) {
  std::vector<EditListEntry> entries;
  for (const std::u16string& title : titles) {
    // Each row inserts its title between the window-section markers, and its description is empty.
    entries.push_back(
        {title, u"",
         std::u16string(kWindowSectionOpen) + title + std::u16string(kWindowSectionClose)});
  }
  return entries;
}

// Returns the first entry with a matching name. When nothing matches, the name itself is returned,
// so inserting an unknown name inserts that name.
std::u16string InsertedText(const std::vector<EditListEntry>& entries, std::u16string_view name) {
  for (const EditListEntry& entry : entries) {
    if (entry.name == name) return entry.inserted;
  }
  return std::u16string(name);
}

}  // namespace korvane
