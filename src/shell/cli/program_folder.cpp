/*
 * Loads a program folder for one command line command and turns it into JSON, telling every
 * problem on stderr after a "korvane-cli COMMAND: " prefix. LoadProgramFolder refuses a path that
 * is not a folder. Otherwise it reads Settings.dat through SaveSettings and the index file through
 * ReadIndexFile, each of which fills a LoadReport whose ignored notes are printed with the file's
 * absolute, normalized path. SettingsJson then flattens the settings, every tab in index order and
 * the three indices into one JSON object, with UTF-16 strings converted to UTF-8.
 */
#include "shell/cli/program_folder.hpp"

#include <iomanip>
#include <iostream>

#include "config/settings_file.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane::cli {
namespace {

using platform::Utf16ToUtf8;

// A hot key as JSON: vk and modifiers as stored, the text converted from UTF-16 to UTF-8.
Json HotkeyJson(const Hotkey& hotkey) {
  return {{"vk", hotkey.vk}, {"modifiers", hotkey.modifiers}, {"text", Utf16ToUtf8(hotkey.text)}};
}

}  // namespace

std::optional<ProgramFolder> LoadProgramFolder(const std::filesystem::path& folder,
                                               std::string_view command) {
  const std::string prefix = "korvane-cli " + std::string(command) + ": ";
  std::error_code error;
  // The error_code overload does not throw; a failed status has no directory type, so the check
  // below refuses it as well.
  const auto status = std::filesystem::status(folder, error);
  if (!std::filesystem::is_directory(status)) {
    // The wording is chosen by case: a missing path "does not exist", a failed lookup "cannot be
    // reached" with the system's message, and anything else, such as a regular file, "is not a
    // folder".
    std::cerr << prefix << "the program folder " << std::quoted(platform::Utf8OfPath(folder))
              << (status.type() == std::filesystem::file_type::not_found ? " does not exist"
                  : error ? " cannot be reached: " + error.message()
                          : " is not a folder")
              << '\n';
    return std::nullopt;
  }
  // Paths as the operator can find them, whatever the current directory.
  const auto where = [&folder](const char* name) {
    return platform::Utf8OfPath(std::filesystem::absolute(folder / name).lexically_normal());
  };
  const auto tell = [&prefix](const std::string& path, const LoadReport& report) {
    for (const std::string& note : report.ignored)
      std::cerr << prefix << path << ": " << note << '\n';
  };

  SaveSettings file;
  file.SetPath(folder / kSettingsFileName);
  LoadReport settingsReport;
  // Fills settingsReport: found tells whether the file was there, and ignored holds what was
  // skipped; the settings stay at their defaults where nothing was read.
  file.Read(&settingsReport);
  if (!settingsReport.found) {
    std::cerr << prefix << where(kSettingsFileName)
              << " does not exist; the default settings are used\n";
  }
  tell(where(kSettingsFileName), settingsReport);
  LoadReport indexReport;
  ProgramFolder loaded{file.GetSettings(), ReadIndexFile(folder, &indexReport)};
  tell(where(kIndexFileName), indexReport);
  // Appending an empty name adds a trailing separator, so "work" is stored as "work/".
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
  // The indices sit at the top level, beside the settings, not inside them.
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
