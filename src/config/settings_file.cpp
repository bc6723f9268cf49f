/*
 * Converts the settings record to its tag text and back, and moves that text to and from the file
 * through SaveSettings. SettingsText writes the top-level tags and then a tablist with one elem
 * per tab. ParseSettingsText reads the same tags with TagFieldReader and walks the list with
 * TagScanner, building each tab through ParseTab and ReadHotkey. Notes on missing tags, odd
 * values, lost tabs and truncation are gathered while parsing, but they are put together, in file
 * order, only when the caller passes a list for them. Read replaces the whole record and keeps
 * only the program folder.
 */
#include "config/settings_file.hpp"

#include "config/tag_fields.hpp"
#include "config/tag_text.hpp"
#include "config/text_file.hpp"
#include "platform/common/text.hpp"

namespace korvane {
namespace {

std::u16string Number(std::int32_t value) {
  return platform::Utf8ToUtf16(std::to_string(value));
}

// Both fields are written as decimal: vk 65 with modifiers 3 gives "65,3", which
// IsPlainHotkeyValue accepts.
std::u16string HotkeyValue(const Hotkey& hotkey) {
  return Number(hotkey.vk) + u"," + Number(hotkey.modifiers);
}

// "vk,modifiers": digits accumulate into 16 bits (overflow wraps); other
// characters are skipped, and a second comma changes nothing.
Hotkey ParseHotkey(std::u16string name, std::u16string_view value) {
  Hotkey hotkey;
  hotkey.text = std::move(name);
  // With no comma, every digit goes to vk and the modifiers stay 0.
  std::uint16_t parts[2] = {0, 0};
  int part = 0;
  for (char16_t c : value) {
    if (c == u',') {
      part = 1;
    } else if (c >= u'0' && c <= u'9') {
      // This wraps modulo 65536 one digit at a time, so "70000" yields 4464.
      parts[part] = static_cast<std::uint16_t>(parts[part] * 10 + (c - u'0'));
    }
  }
  hotkey.SetKey(parts[0], parts[1]);
  return hotkey;
}

// "vk,modifiers" as the writer writes it: two numbers of 16 bits.
bool IsPlainHotkeyValue(std::u16string_view value) {
  // At most five digits cannot overflow long, and the final check rejects values above 65535 such
  // as 70000.
  const auto isNumber = [](std::u16string_view digits) {
    if (digits.empty() || digits.size() > 5) return false;
    long number = 0;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') return false;
      number = number * 10 + (c - u'0');
    }
    return number <= 0xFFFF;
  };
  // Only the first comma splits; "65,3,0" fails because "3,0" is not all digits, and so do "65,"
  // and ",3".
  const size_t comma = value.find(u',');
  return comma != value.npos && isNumber(value.substr(0, comma)) &&
         isNumber(value.substr(comma + 1));
}

Hotkey ReadHotkey(TagFieldReader& fields, std::u16string_view nameTag,
                  std::u16string_view valueTag) {
  std::u16string name = fields.Text(nameTag);
  const std::u16string value = fields.Text(valueTag);
  Hotkey hotkey = ParseHotkey(std::move(name), value);
  // Odd values are noted only when found() gives kBoth, and the note carries the value as parsed,
  // so " 65 , 3" is reported with "65,3".
  if (fields.found() == TagScanner::Found::kBoth && !IsPlainHotkeyValue(value)) {
    fields.NoteOddValue(valueTag, value,
                        std::to_string(hotkey.vk) + "," + std::to_string(hotkey.modifiers));
  }
  return hotkey;
}

Tab ParseTab(TagFieldReader& fields) {
  Tab tab;
  tab.name = fields.Text(u"name");
  tab.data = fields.Text(u"data");
  tab.savefile = fields.Integer(u"savefile");
  tab.savefilemode = fields.Integer(u"savefilemode");
  tab.filename = fields.Text(u"filename");
  tab.dbservername = fields.Text(u"dbservername");
  tab.dbusername = fields.Text(u"dbusername");
  tab.dbpassword = fields.Text(u"dbpassword");
  tab.dbname = fields.Text(u"dbname");
  tab.hotkey = ReadHotkey(fields, u"hotname", u"hotval");
  return tab;
}

constexpr char kItsDefault[] = "its default is used";
constexpr char kTheirDefaults[] = "their defaults are used";

std::string Tabs(size_t count) {
  return std::to_string(count) + (count == 1 ? " tab" : " tabs");
}

// "the tab after it is lost", "the 2 tabs after it are lost".
std::string TabsAfter(size_t count, std::string_view what) {
  // A count of 1 gives the singular wording without a number; any other count goes through Tabs
  // with its number and the plural.
  return (count == 1 ? "the tab after it is " : "the " + Tabs(count) + " after it are ") +
         std::string(what);
}

// "tab 1", or "tab 1 "Guests"" when it has a name: the operator knows tabs
// by their names.
std::string TabLabel(int index, const std::u16string& name) {
  std::string label = "tab " + std::to_string(index);
  return name.empty() ? label : label + " \"" + platform::Utf16ToUtf8(name) + "\"";
}

// What one tab's element lacked, and a tab after it lost with its
// "</elem>": the search for that closing tag ran into the next tab.
void NoteTab(int index, const Tab& tab, const TagFieldReader& fields, std::u16string_view element,
             std::vector<std::string>& notes) {
  const std::string label = TabLabel(index, tab.name);
  if (const auto missing = fields.Missing(); !missing.empty())
    notes.push_back(label + ": " + MissingTagsNote(missing, kItsDefault, kTheirDefaults));
  for (const std::string& odd : fields.oddValues())
    notes.push_back(label + ": " + odd);
  size_t lost = 0;
  // Each extra "<elem>" inside the element is a tab swallowed before the closing tag was found;
  // the step of 6 is the length of "<elem>".
  for (size_t at = 0; (at = element.find(u"<elem>", at)) != element.npos; at += 6)
    ++lost;
  if (lost > 0) notes.push_back(label + " lacks its </elem>; " + TabsAfter(lost, "lost"));
}

}  // namespace

std::u16string SettingsText(const tSettings& settings) {
  tSettings s = settings;  // the hot keys' texts for saving may change
  std::u16string text = u"<version>1</version>\n";
  text += TagLine(u"comport", s.comport);
  text += TagLine(u"cyrname", Number(s.cyrname));
  text += TagLine(u"ucase", Number(s.ucase));
  text += TagLine(u"charset", Number(s.charset));
  text += TagLine(u"msgexp", Number(s.msgexp));
  text += TagLine(u"multiform", Number(s.multiform));
  text += TagLine(u"activetab", Number(s.tablist.activetab()));
  text += TagLine(u"imgsave", Number(s.imgsave));
  text += TagLine(u"imgsavepath", s.imgsavepath);
  text += TagLine(u"imgdoublescan", Number(s.imgdoublescan));
  text += TagLine(u"imgdoublescantimeout", Number(s.imgdoublescantimeout));
  text += TagLine(u"showpopup", Number(s.showpopup));
  text += TagLine(u"colorlistfilename", s.colorlistfilename);
  text += TagLine(u"citylistfilename", s.citylistfilename);
  text += TagLine(u"carbrandlistfilename", s.carbrandlistfilename);
  text += TagLine(u"vehicletypelistfilename", s.vehicletypelistfilename);
  text += TagLine(u"scanhotname", s.scanhotkey.TextForSaving());
  text += TagLine(u"scanhotval", HotkeyValue(s.scanhotkey));
  text += u"<tablist>\n";
  for (int i = 0; i < s.tablist.Count(); ++i) {
    // Get returns a copy, so TextForSaving changes only this tab's copy.
    Tab tab = s.tablist.Get(i);
    text += u"<elem>\n";
    text += TagLine(u"name", tab.name);
    text += TagLine(u"data", tab.data);
    text += TagLine(u"savefile", Number(tab.savefile));
    text += TagLine(u"savefilemode", Number(tab.savefilemode));
    text += TagLine(u"filename", tab.filename);
    text += TagLine(u"dbservername", tab.dbservername);
    text += TagLine(u"dbusername", tab.dbusername);
    text += TagLine(u"dbpassword", tab.dbpassword);
    text += TagLine(u"dbname", tab.dbname);
    text += TagLine(u"hotname", tab.hotkey.TextForSaving());
    text += TagLine(u"hotval", HotkeyValue(tab.hotkey));
    text += u"</elem>\n";
  }
  text += u"</tablist>\n";
  return text;
}

tSettings ParseSettingsText(std::u16string_view text, std::vector<std::string>* ignored) {
  tSettings s;
  TagFieldReader top(text);
  // The value is discarded; asking for the tag is what lets Missing list "<version>", which is
  // erased just below.
  top.Raw(u"version");
  s.comport = top.Text(u"comport");
  s.cyrname = top.Integer(u"cyrname");
  s.ucase = top.Integer(u"ucase");
  s.charset = top.Integer(u"charset");
  s.msgexp = top.Integer(u"msgexp");
  s.multiform = top.Integer(u"multiform");
  // This is kept aside until the tabs exist, and SetActiveTab is applied to the finished list.
  const std::int32_t activetab = top.Integer(u"activetab");
  s.imgsave = top.Integer(u"imgsave");
  s.imgsavepath = top.Text(u"imgsavepath");
  s.imgdoublescan = top.Integer(u"imgdoublescan");
  s.imgdoublescantimeout = top.Integer(u"imgdoublescantimeout");
  s.showpopup = top.Integer(u"showpopup");
  s.colorlistfilename = top.Text(u"colorlistfilename");
  s.citylistfilename = top.Text(u"citylistfilename");
  s.carbrandlistfilename = top.Text(u"carbrandlistfilename");
  s.vehicletypelistfilename = top.Text(u"vehicletypelistfilename");
  s.scanhotkey = ReadHotkey(top, u"scanhotname", u"scanhotval");
  // The version is read and not used: a file without it loses nothing.
  std::vector<std::string> missing = top.Missing();
  std::vector<std::string> missingBeforeEnd = top.Missing(true);
  std::erase(missing, "<version>");
  std::erase(missingBeforeEnd, "<version>");
  // This names the point of truncation when the list never opens.
  const std::string lastTopTag = top.LastFound();

  // A damaged file without "</tablist>" keeps every complete tab before
  // the damage: the list then runs to the end of the text.
  TabList tabs;
  std::vector<std::string> tabNotes;
  const std::u16string list = top.RawToEnd(u"tablist");
  const TagScanner::Found listFound = top.found();
  TagScanner elements(list);
  // An empty element ends the loop, so a blank element stops the reading even when tabs follow it.
  for (std::u16string element; !(element = elements.Next(u"elem")).empty();) {
    TagFieldReader fields(element);
    const Tab tab = ParseTab(fields);
    // This is called before Add, so Count() is the new tab's zero-based index, matching the
    // numbers used in the notes.
    NoteTab(tabs.Count(), tab, fields, element, tabNotes);
    // Add appends a tab named "New", which Set then overwrites with the parsed tab.
    tabs.Add();
    tabs.Set(tabs.Count() - 1, tab);
  }
  tabs.SetActiveTab(activetab);
  s.tablist = tabs;
  if (ignored == nullptr) return s;

  // What the report says, in the order of the file.
  std::vector<std::string>& notes = *ignored;
  notes.clear();
  // A text without any recognised tag gets this one note and nothing else.
  if (!top.AnyFound()) {
    notes.push_back(IsBlankText(text) ? "is empty; the defaults are used"
                                      : "holds none of the settings' tags; the defaults are used");
    return s;
  }
  const bool listOpened = listFound != TagScanner::Found::kNeither;
  // Without the list the file ends early: what follows its last tag is
  // the rest, not a tag of its own that is missing.
  if (const auto& lacking = listOpened ? missing : missingBeforeEnd; !lacking.empty())
    notes.push_back(MissingTagsNote(lacking, kItsDefault, kTheirDefaults));
  notes.insert(notes.end(), top.oddValues().begin(), top.oddValues().end());
  if (!listOpened) {
    notes.push_back("truncated after " + lastTopTag + "; the defaults are used for the rest");
    return s;
  }
  // Tab notes follow the top-level notes because the writer puts the list after every top-level
  // tag.
  notes.insert(notes.end(), tabNotes.begin(), tabNotes.end());
  const auto count = static_cast<size_t>(tabs.Count());
  const bool listClosed = listFound == TagScanner::Found::kBoth;
  // Here kBoth means the loop stopped on an empty element rather than at the end of the list.
  if (elements.found() == TagScanner::Found::kBoth) {
    // An empty element ends the list: the tabs after it are lost.
    const std::u16string_view rest = std::u16string_view(list).substr(elements.position());
    size_t after = 0;
    // This counts the openings after the empty element: two tabs read, then an empty one and one
    // more, gives "tab 2 is empty and ends the list; the tab after it is ignored".
    for (size_t at = 0; (at = rest.find(u"<elem>", at)) != rest.npos; at += 6)
      ++after;
    if (after > 0) {
      notes.push_back("tab " + std::to_string(count) + " is empty and ends the list; " +
                      TabsAfter(after, "ignored"));
    }
  } else if (elements.found() == TagScanner::Found::kOpeningOnly && listClosed) {
    // An opening with no closing inside a closed list means the last element never closed.
    notes.push_back("tab " + std::to_string(count) + " lacks its </elem> and is ignored");
  }
  if (!listClosed) {
    // count - 1 is the last tab read, so 3 tabs give "truncated after tab 2 (3 tabs read)".
    notes.push_back(count == 0 ? "truncated before the first tab; no tabs are read"
                               : "truncated after tab " + std::to_string(count - 1) + " (" +
                                     Tabs(count) + " read); the defaults are used for the rest");
  }
  return s;
}

bool SaveSettings::Write(std::string* why) const {
  std::u16string text = SettingsText(settings_);
  if (!text.ends_with(u'\n')) text += u'\n';
  return ReplaceTextFile(path_, text, why);
}

bool SaveSettings::Read(LoadReport* report) {
  // workdir is never saved, so it is carried over the reload by hand; otherwise it would come back
  // empty.
  const std::u16string workdir = settings_.workdir;
  std::error_code error;
  const auto text = ReadTextFile(path_, &error);
  std::vector<std::string> ignored;
  // An unreadable or missing file resets every setting to its default, the tabs included.
  settings_ = text ? ParseSettingsText(*text, &ignored) : tSettings();
  settings_.workdir = workdir;
  if (report != nullptr) {
    // This warning goes first because it concerns how the whole file was decoded.
    if (text && IsUtf8WithoutMark(path_)) {
      ignored.insert(ignored.begin(),
                     "is UTF-8 without a byte-order mark, so it is read in the ANSI code page and "
                     "its letters beyond ASCII come out wrong; save it as UTF-8 with a "
                     "byte-order mark");
    }
    // Only a missing file counts as not found; a file that exists but cannot be read is found and
    // gets a note.
    report->found = text || error != std::errc::no_such_file_or_directory;
    if (!text && report->found)
      ignored.push_back("cannot be read: " + error.message() + "; the defaults are used");
    report->ignored = std::move(ignored);
  }
  return text.has_value();
}

}  // namespace korvane
