#include "shell/user_program_folder.hpp"

#include <array>

#include "output/formatter_binding.hpp"
#include "platform/common/component_registry.hpp"
#include "platform/common/log.hpp"
#include "platform/common/program_folders.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane {
namespace fs = std::filesystem;

namespace {

constexpr char kFormatterLibrary[] = "libtavlin.so";
// What the formatter reads or starts from its own folder.
constexpr std::array<const char*, 4> kComponentFiles = {kFormatterLibrary, "codes.txt", "Vordex",
                                                        "Pellum"};

// Lays `link` to `target` unless it is there already. A link that leads
// elsewhere (an older installation) is replaced; anything else of that name
// is the user's and stays.
bool LinkTo(const fs::path& link, const fs::path& target, std::string& error) {
  std::error_code code;
  const fs::file_status status = fs::symlink_status(link, code);
  if (fs::is_symlink(status)) {
    if (fs::read_symlink(link, code) == target && !code) return true;
    fs::remove(link, code);
  } else if (fs::exists(status)) {
    platform::Log(platform::LogLevel::kInfo, platform::Utf8OfPath(link) +
                                                 " is not a link to the installed " +
                                                 platform::Utf8OfPath(target) + "; it is kept");
    return true;
  }
  fs::create_symlink(target, link, code);
  // Another start of the program (the autostart and the user service at
  // login) may have laid the same link a moment before.
  std::error_code readCode;
  if (code == std::errc::file_exists && fs::read_symlink(link, readCode) == target && !readCode)
    return true;
  if (code) {
    error = "cannot link " + platform::Utf8OfPath(link) + " to " + platform::Utf8OfPath(target) +
            ": " + code.message();
    return false;
  }
  return true;
}

// The formatter library the user's own registry names, when it exists.
std::optional<fs::path> RegisteredFormatter() {
  for (const platform::RegisteredClass& entry : platform::RegisteredClasses()) {
    std::error_code code;
    if (entry.progId == kFormatterProgId && fs::exists(entry.library, code)) return entry.library;
  }
  return std::nullopt;
}

}  // namespace

bool IsBuildFolder(const fs::path& programFolder) {
  std::error_code code;
  return fs::exists(programFolder / kFormatterLibrary, code);
}

Installation InstallationOf(const fs::path& programFolder) {
  if (IsBuildFolder(programFolder)) return {programFolder, programFolder / "Settings.dat"};
  const fs::path prefix = programFolder.parent_path();
  return {prefix / "lib" / "korvane", prefix / "share" / "korvane" / "Settings.dat"};
}

std::optional<fs::path> UserProgramFolder() {
  const auto data = platform::UserDataFolder();
  if (!data) return std::nullopt;
  return *data / "korvane";
}

bool PrepareProgramFolder(const fs::path& folder, const Installation& installation,
                          std::string& error) {
  std::error_code code;
  fs::create_directories(folder, code);
  if (code || !fs::is_directory(folder, code)) {
    error = "cannot make the program folder " + platform::Utf8OfPath(folder) +
            (code ? ": " + code.message() : ": something else has its name");
    return false;
  }
  const fs::path settings = folder / "Settings.dat";
  if (!fs::exists(fs::symlink_status(settings, code)) &&
      fs::is_regular_file(installation.defaultSettings, code)) {
    // skip_existing: another start may have made the copy a moment before.
    fs::copy_file(installation.defaultSettings, settings, fs::copy_options::skip_existing, code);
    if (code) {
      error = "cannot copy " + platform::Utf8OfPath(installation.defaultSettings) + " to " +
              platform::Utf8OfPath(settings) + ": " + code.message();
      return false;
    }
    // The copy is the user's to change, whatever the installed file allows.
    fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    code);
    platform::Log(platform::LogLevel::kInfo,
                  "a new program folder: " + platform::Utf8OfPath(folder));
  }
  for (const char* name : kComponentFiles) {
    if (!LinkTo(folder / name, installation.components / name, error)) return false;
  }
  if (const auto registered = RegisteredFormatter()) {
    if (*registered != folder / kFormatterLibrary) {
      platform::Log(platform::LogLevel::kInfo,
                    std::string(kFormatterProgId) + " stays registered for this user as " +
                        platform::Utf8OfPath(*registered) + "; Options.ini is written beside it");
    }
    return true;
  }
  std::string why;
  if (platform::Failed(platform::CallSelfRegistration(folder / kFormatterLibrary, false, &why))) {
    error = "cannot register the formatter: " + why;
    return false;
  }
  return true;
}

}  // namespace korvane
