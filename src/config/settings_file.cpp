#include "config/settings_file.hpp"

#include "config/tag_text.hpp"
#include "config/text_file.hpp"
#include "platform/common/text.hpp"

namespace korvane {
namespace {

std::u16string Number(std::int32_t value) {
  return platform::Utf8ToUtf16(std::to_string(value));
}

std::u16string HotkeyValue(const Hotkey& hotkey) {
  return Number(hotkey.vk) + u"," + Number(hotkey.modifiers);
}

// "vk,modifiers": digits accumulate into 16 bits (overflow wraps); other
// characters are skipped, and a second comma changes nothing.
Hotkey ParseHotkey(std::u16string name, std::u16string_view value) {
  Hotkey hotkey;
  hotkey.text = std::move(name);
  std::uint16_t parts[2] = {0, 0};
  int part = 0;
  for (char16_t c : value) {
    if (c == u',') {
      part = 1;
    } else if (c >= u'0' && c <= u'9') {
      parts[part] = static_cast<std::uint16_t>(parts[part] * 10 + (c - u'0'));
    }
  }
  hotkey.SetKey(parts[0], parts[1]);
  return hotkey;
}

std::u16string Text(TagScanner& scanner, std::u16string_view name) {
  return UnescapeTagValue(scanner.Next(name));
}

std::int32_t Integer(TagScanner& scanner, std::u16string_view name) {
  return ParseTagInteger(Text(scanner, name));
}

Tab ParseTab(std::u16string_view element) {
  TagScanner scanner(element);
  Tab tab;
  tab.name = Text(scanner, u"name");
  tab.data = Text(scanner, u"data");
  tab.savefile = Integer(scanner, u"savefile");
  tab.savefilemode = Integer(scanner, u"savefilemode");
  tab.filename = Text(scanner, u"filename");
  tab.dbservername = Text(scanner, u"dbservername");
  tab.dbusername = Text(scanner, u"dbusername");
  tab.dbpassword = Text(scanner, u"dbpassword");
  tab.dbname = Text(scanner, u"dbname");
  std::u16string hotname = Text(scanner, u"hotname");
  tab.hotkey = ParseHotkey(std::move(hotname), Text(scanner, u"hotval"));
  return tab;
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

tSettings ParseSettingsText(std::u16string_view text) {
  tSettings s;
  TagScanner scanner(text);
  scanner.Next(u"version");
  s.comport = Text(scanner, u"comport");
  s.cyrname = Integer(scanner, u"cyrname");
  s.ucase = Integer(scanner, u"ucase");
  s.charset = Integer(scanner, u"charset");
  s.msgexp = Integer(scanner, u"msgexp");
  s.multiform = Integer(scanner, u"multiform");
  const std::int32_t activetab = Integer(scanner, u"activetab");
  s.imgsave = Integer(scanner, u"imgsave");
  s.imgsavepath = Text(scanner, u"imgsavepath");
  s.imgdoublescan = Integer(scanner, u"imgdoublescan");
  s.imgdoublescantimeout = Integer(scanner, u"imgdoublescantimeout");
  s.showpopup = Integer(scanner, u"showpopup");
  s.colorlistfilename = Text(scanner, u"colorlistfilename");
  s.citylistfilename = Text(scanner, u"citylistfilename");
  s.carbrandlistfilename = Text(scanner, u"carbrandlistfilename");
  s.vehicletypelistfilename = Text(scanner, u"vehicletypelistfilename");
  std::u16string scanhotname = Text(scanner, u"scanhotname");
  s.scanhotkey = ParseHotkey(std::move(scanhotname), Text(scanner, u"scanhotval"));

  // A damaged file without "</tablist>" keeps every complete tab before
  // the damage: the list then runs to the end of the text.
  TabList tabs;
  const std::u16string list = scanner.NextToEnd(u"tablist");
  TagScanner elements(list);
  for (std::u16string element; !(element = elements.Next(u"elem")).empty();) {
    tabs.Add();
    tabs.Set(tabs.Count() - 1, ParseTab(element));
  }
  tabs.SetActiveTab(activetab);
  s.tablist = tabs;
  return s;
}

bool SaveSettings::Write() const {
  std::u16string text = SettingsText(settings_);
  if (!text.ends_with(u'\n')) text += u'\n';
  return ReplaceTextFile(path_, text);
}

bool SaveSettings::Read() {
  const std::u16string workdir = settings_.workdir;
  const auto text = ReadTextFile(path_);
  settings_ = text ? ParseSettingsText(*text) : tSettings();
  settings_.workdir = workdir;
  return text.has_value();
}

}  // namespace korvane
