#include "shell/cli/program_folder.hpp"

#include "config/settings_file.hpp"
#include "platform/common/text.hpp"

namespace korvane::cli {
namespace {

using platform::Utf16ToUtf8;

Json HotkeyJson(const Hotkey& hotkey) {
  return {{"vk", hotkey.vk}, {"modifiers", hotkey.modifiers}, {"text", Utf16ToUtf8(hotkey.text)}};
}

}  // namespace

ProgramFolder LoadProgramFolder(const std::filesystem::path& folder) {
  SaveSettings file;
  file.SetPath(folder / kSettingsFileName);
  file.Read();
  ProgramFolder loaded{file.GetSettings(), ReadIndexFile(folder)};
  loaded.settings.workdir = (folder / "").u16string();
  return loaded;
}

Json SettingsJson(const ProgramFolder& folder) {
  const tSettings& s = folder.settings;
  Json tabs = Json::array();
  for (int i = 0; i < s.tablist.Count(); ++i) {
    const Tab tab = s.tablist.Get(i);
    tabs.push_back({
        {"name", Utf16ToUtf8(tab.name)},
        {"data", Utf16ToUtf8(tab.data)},
        {"filename", Utf16ToUtf8(tab.filename)},
        {"savefile", tab.savefile},
        {"savefilemode", tab.savefilemode},
        {"dbservername", Utf16ToUtf8(tab.dbservername)},
        {"dbusername", Utf16ToUtf8(tab.dbusername)},
        {"dbpassword", Utf16ToUtf8(tab.dbpassword)},
        {"dbname", Utf16ToUtf8(tab.dbname)},
        {"hotkey", HotkeyJson(tab.hotkey)},
    });
  }
  return {
      {"comport", Utf16ToUtf8(s.comport)},
      {"cyrname", s.cyrname},
      {"ucase", s.ucase},
      {"charset", s.charset},
      {"multiform", s.multiform},
      {"msgexp", s.msgexp},
      {"scanhotkey", HotkeyJson(s.scanhotkey)},
      {"showpopup", s.showpopup},
      {"imgsave", s.imgsave},
      {"imgsavepath", Utf16ToUtf8(s.imgsavepath)},
      {"imgdoublescan", s.imgdoublescan},
      {"imgdoublescantimeout", s.imgdoublescantimeout},
      {"colorlistfilename", Utf16ToUtf8(s.colorlistfilename)},
      {"citylistfilename", Utf16ToUtf8(s.citylistfilename)},
      {"carbrandlistfilename", Utf16ToUtf8(s.carbrandlistfilename)},
      {"vehicletypelistfilename", Utf16ToUtf8(s.vehicletypelistfilename)},
      {"tablist", {{"activetab", s.tablist.activetab()}, {"tabs", std::move(tabs)}}},
      {"savefileind", folder.indices.savefileind},
      {"jpegind", folder.indices.jpegind},
      {"jpegind2", folder.indices.jpegind2},
  };
}

}  // namespace korvane::cli
