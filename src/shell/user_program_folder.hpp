// The per-user program folder of an installed korvane. An installed program
// folder cannot be the working folder of its users: they cannot write
// there, and would share Settings.dat and Options.ini. Each user gets one of
// their own instead, in their data folder: their Settings.dat,
// CurrentInd.ini and Options.ini beside links to the installed formatter
// files (libtavlin.so, codes.txt and its key senders). The formatter,
// registered for the user through the folder's link, takes the folder for
// its own: it reads Options.ini there and starts its key senders there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

// Where an installation keeps what a program folder needs.
struct Installation {
  // libtavlin.so, codes.txt, Vordex and Pellum.
  std::filesystem::path components;
  // The Settings.dat a new user starts with; may be missing (the defaults
  // then hold, as for any missing Settings.dat).
  std::filesystem::path defaultSettings;
};

// The installation that the program in `programFolder` belongs to: a
// build's output folder, which holds the formatter itself, or an installed
// bin folder with the formatter in its lib/korvane and the settings in its
// share/korvane.
Installation InstallationOf(const std::filesystem::path& programFolder);

// Whether `programFolder` is a build's output folder (the formatter lies
// beside the programs), which is a complete program folder of its own.
bool IsBuildFolder(const std::filesystem::path& programFolder);

// korvane/ in the user's data folder; nullopt when the user has none.
std::optional<std::filesystem::path> UserProgramFolder();

// Makes `folder` a program folder of `installation`, and keeps it one after
// upgrades: creates it; gives it the default Settings.dat when it has none
// (an existing Settings.dat and CurrentInd.ini are never touched); links the
// formatter files, replacing links that lead elsewhere (a file the user put
// there stays); and registers the folder's formatter for the user unless
// the user's registry already names a formatter library that exists. False
// with the reason in `error` when the folder cannot be made, a link cannot
// be laid or the formatter cannot be registered.
bool PrepareProgramFolder(const std::filesystem::path& folder, const Installation& installation,
                          std::string& error);

}  // namespace korvane
