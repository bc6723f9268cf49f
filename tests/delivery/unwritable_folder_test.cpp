// Saving into a program folder on a full disk or a read-only file system,
// made for real with a small tmpfs: the settings, the file indices,
// Options.ini and the output files. Nothing that was there is lost or left
// half written, nothing is left behind, and each failure is told as its
// file's own message (the settings silently, to the log only) with the
// system's reason in the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "config/index_file.hpp"
#include "config/settings_file.hpp"
#include "delivery/index_saver.hpp"
#include "output/file_output.hpp"
#include "output/options_file.hpp"
#include "support/own_file_system.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Lays out a program folder as a working desk leaves it.
void LayOutProgramFolder(const std::filesystem::path& folder) {
  SaveSettings settings;
  tSettings record;
  record.comport = u"COM7";
  settings.SetPath(folder / kSettingsFileName);
  settings.SetSettings(record);
  settings.Write();
  WriteIndexFile(folder, {5, 2, 0});
  test::RecordingDesktop desktop;
  WriteOptionsFile(record, u"<FAM>{TAB}<NAME1>", folder, desktop);
  test::WriteFileBytes(folder / "register.txt", "ERIKSSON\tANNA\r\n");
}

// What a failed output file shows.
std::vector<std::string> OutputFileShown(const std::filesystem::path& folder) {
  return {"File Open Error: The file \"" + (folder / "register.txt").string() +
          "\" can Not be opened!"};
}

struct Save {
  const char* what;
  const char* file;  // the file that must stay as it was
  // Saves into the folder; the messages it must have shown.
  std::function<bool(const std::filesystem::path&, test::RecordingDesktop&)> run;
  std::function<std::vector<std::string>(const std::filesystem::path&)> shown;
};

// The outcome the child reports, as its exit status.
enum Outcome { kAsExpected, kTakenAsSaved, kFileChanged, kLeftBehind, kWrongMessages, kNoReason };

Outcome SaveOnce(const Save& save, const std::filesystem::path& folder, const char* reason) {
  test::RecordingLog log;
  test::RecordingDesktop desktop;
  const std::string before = test::ReadFileBytes(folder / save.file);
  const std::set<std::string> names = Names(folder);
  if (save.run(folder, desktop)) return kTakenAsSaved;
  if (test::ReadFileBytes(folder / save.file) != before) return kFileChanged;
  if (Names(folder) != names) return kLeftBehind;
  if (desktop.messages() != save.shown(folder)) {
    for (const std::string& message : desktop.messages())
      std::fprintf(stderr, "shown: %s\n", message.c_str());
    return kWrongMessages;
  }
  if (log.text().find(reason) == std::string::npos) {
    std::fprintf(stderr, "log: %s\n", log.text().c_str());
    return kNoReason;
  }
  return kAsExpected;
}

TEST(UnwritableProgramFolder, NothingIsLostAndEachFailureIsTold) {
  const std::u16string document(12000, u'y');  // more than the page left in a file
  const Save saves[] = {
      {"Settings.dat", kSettingsFileName,
       [](const std::filesystem::path& folder, test::RecordingDesktop&) {
         SaveSettings file;
         tSettings record;
         record.comport = u"COM9";
         file.SetPath(folder / kSettingsFileName);
         file.SetSettings(record);
         return file.Write();
       },
       [](const std::filesystem::path&) { return std::vector<std::string>{}; }},
      {"CurrentInd.ini, saved twice", kIndexFileName,
       [](const std::filesystem::path& folder, test::RecordingDesktop& desktop) {
         IndexSaver saver;
         saver.Save(folder, {6, 2, 0}, desktop);
         saver.Save(folder, {7, 2, 0}, desktop);
         return ReadIndexFile(folder) == FileIndices{7, 2, 0};
       },
       [](const std::filesystem::path& folder) {
         return std::vector<std::string>{"File Save Error: The file \"" +
                                         (folder / kIndexFileName).string() +
                                         "\" can Not be saved!"};
       }},
      {"Options.ini", kOptionsFileName,
       [&document](const std::filesystem::path& folder, test::RecordingDesktop& desktop) {
         return WriteOptionsFile(tSettings(), document, folder, desktop);
       },
       [](const std::filesystem::path&) {
         return std::vector<std::string>{
             "File Open Error: The file \"Options.ini\" can Not be opened!"};
       }},
      {"an output file appended to", "register.txt",
       [&document](const std::filesystem::path& folder, test::RecordingDesktop& desktop) {
         return WriteOutputFile(folder / "register.txt", document, 0, desktop);
       },
       OutputFileShown},
      {"an output file rewritten", "register.txt",
       [&document](const std::filesystem::path& folder, test::RecordingDesktop& desktop) {
         return WriteOutputFile(folder / "register.txt", document, 1, desktop);
       },
       OutputFileShown},
  };
  struct Fault {
    test::FileSystemFault fault;
    const char* what;
    const char* reason;  // the system's, as the log must give it
  };
  const Fault faults[] = {
      {test::FileSystemFault::kFull, "full disk", "No space left on device"},
      {test::FileSystemFault::kReadOnly, "read-only", "Read-only file system"},
  };
  for (const Fault& fault : faults) {
    for (const Save& save : saves) {
      test::TempDir dir;
      const std::filesystem::path folder = dir / "program";
      std::filesystem::create_directory(folder);
      const int outcome = test::InChildOnOwnFileSystem(
          folder, 256 * 1024, fault.fault, [&] { LayOutProgramFolder(folder); },
          [&] { return static_cast<int>(SaveOnce(save, folder, fault.reason)); });
      if (outcome == test::kNoOwnFileSystem) {
        GTEST_SKIP() << "no file system of the test's own can be mounted here (needs root or "
                        "user namespaces); the full disk is also simulated by a file size "
                        "limit in the output and settings tests";
      }
      EXPECT_EQ(outcome, kAsExpected)
          << save.what << " on a " << fault.what
          << " (1 taken as saved, 2 the old file changed, 3 a file left behind, 4 wrong "
             "messages, 5 no reason in the log)";
    }
  }
}

}  // namespace
}  // namespace korvane
