#include "shell/user_program_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <thread>

#include "output/formatter_binding.hpp"
#include "platform/common/component_registry.hpp"
#include "support/recording_desktop.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;

const ZoneLines kPassport{u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                          u"L898902C36UTO7408122F1204159ZE184226B<<<<<10", u""};
constexpr char kNewDeskSettings[] =
    "\xEF\xBB\xBF<version>1</version>\r\n<comport>/dev/x</comport>\r\n";

// An installation under `root` as the package lays it out: programs in bin,
// the formatter in lib/korvane, the new desk's settings in share/korvane.
// Each test gets its own copy of the formatter library: the loader keeps
// one library per file, under the path it was first loaded by.
struct TestInstallation {
  explicit TestInstallation(const fs::path& at) : root(at) {
    fs::create_directories(root / "bin");
    fs::create_directories(root / "lib" / "korvane");
    fs::create_directories(root / "share" / "korvane");
    for (const char* file : {"libtavlin.so", "codes.txt"})
      fs::copy_file(fs::path(KORVANE_BIN_DIR) / file, root / "lib" / "korvane" / file);
    for (const char* file : {"Vordex", "Pellum"})
      test::WriteFileBytes(root / "lib" / "korvane" / file, "#!/bin/sh\n");
    test::WriteFileBytes(root / "share" / "korvane" / "Settings.dat", kNewDeskSettings);
    fs::permissions(root / "share" / "korvane" / "Settings.dat",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  Installation installation() const { return InstallationOf(root / "bin"); }
  fs::path components() const { return root / "lib" / "korvane"; }
  fs::path root;
};

// The component registry of the test alone.
class RegistryOfTest {
 public:
  explicit RegistryOfTest(const fs::path& folder) { setenv("KORVANE_REGISTRY", folder.c_str(), 1); }
  ~RegistryOfTest() { unsetenv("KORVANE_REGISTRY"); }
};

std::optional<fs::path> RegisteredFormatterLibrary() {
  const auto clsid = platform::ClassIdFromProgId(kFormatterProgId);
  if (!clsid) return std::nullopt;
  return platform::LibraryOfClass(*clsid);
}

TEST(InstallationOf, FindsTheFormatterBesideABuildsProgramsElseInTheInstalledLayout) {
  test::TempDir root;
  const TestInstallation installed(root / "usr");
  const Installation fromBin = installed.installation();
  EXPECT_EQ(fromBin.components, installed.components());
  EXPECT_EQ(fromBin.defaultSettings, root / "usr" / "share" / "korvane" / "Settings.dat");
  EXPECT_FALSE(IsBuildFolder(root / "usr" / "bin"));
  // A build's output folder holds the formatter beside the programs.
  EXPECT_TRUE(IsBuildFolder(installed.components()));
  EXPECT_EQ(InstallationOf(installed.components()).components, installed.components());
}

TEST(PrepareProgramFolder, ANewUserGetsTheNewDeskAndAFormatterThatReadsOptionsFromTheFolder) {
  test::TempDir root;
  const TestInstallation installed(root / "usr");
  RegistryOfTest registry(root / "registry");
  const fs::path folder = root / "home" / ".local" / "share" / "korvane";

  std::string error;
  ASSERT_TRUE(PrepareProgramFolder(folder, installed.installation(), error)) << error;

  EXPECT_EQ(test::ReadFileBytes(folder / "Settings.dat"), kNewDeskSettings);
  // The copy is the user's to save, though the installed file is read-only.
  EXPECT_NE(fs::status(folder / "Settings.dat").permissions() & fs::perms::owner_write,
            fs::perms::none);
  for (const char* name : {"libtavlin.so", "codes.txt", "Vordex", "Pellum"}) {
    ASSERT_TRUE(fs::is_symlink(folder / name)) << name;
    EXPECT_EQ(fs::read_symlink(folder / name), installed.components() / name) << name;
  }
  EXPECT_EQ(RegisteredFormatterLibrary(), folder / "libtavlin.so");

  // Rendering goes through the user's folder: Options.ini is written there
  // and the formatter reads it there, not beside the installed library.
  test::RecordingDesktop desktop;
  EXPECT_EQ(RunFormatter(tSettings(), u"<FAM>/<NAT>", kPassport, desktop), u"ERIKSSON/UTO");
  EXPECT_TRUE(fs::exists(folder / "Options.ini"));
  EXPECT_FALSE(fs::exists(installed.components() / "Options.ini"));
  EXPECT_TRUE(desktop.messages().empty());
}

TEST(PrepareProgramFolder, AnUpgradeKeepsTheUsersFilesAndRelaysLinksThatLeadElsewhere) {
  test::TempDir root;
  const TestInstallation installed(root / "usr");
  RegistryOfTest registry(root / "registry");
  const fs::path folder = root / "korvane";
  fs::create_directories(folder);
  test::WriteFileBytes(folder / "Settings.dat", "the operator's settings");
  test::WriteFileBytes(folder / "CurrentInd.ini", "the operator's indices");
  // An older installation's formatter, gone now; a code table of the user's.
  fs::create_symlink(root / "old" / "libtavlin.so", folder / "libtavlin.so");
  test::WriteFileBytes(folder / "codes.txt", "BGR;BG;Bulgaria\r\n");
  fs::create_symlink(installed.components() / "Vordex", folder / "Vordex");

  std::string error;
  ASSERT_TRUE(PrepareProgramFolder(folder, installed.installation(), error)) << error;
  // A second start finds everything in place and changes nothing.
  ASSERT_TRUE(PrepareProgramFolder(folder, installed.installation(), error)) << error;

  EXPECT_EQ(test::ReadFileBytes(folder / "Settings.dat"), "the operator's settings");
  EXPECT_EQ(test::ReadFileBytes(folder / "CurrentInd.ini"), "the operator's indices");
  EXPECT_EQ(fs::read_symlink(folder / "libtavlin.so"), installed.components() / "libtavlin.so");
  EXPECT_FALSE(fs::is_symlink(folder / "codes.txt"));
  EXPECT_EQ(test::ReadFileBytes(folder / "codes.txt"), "BGR;BG;Bulgaria\r\n");
  EXPECT_EQ(fs::read_symlink(folder / "Vordex"), installed.components() / "Vordex");
  EXPECT_EQ(fs::read_symlink(folder / "Pellum"), installed.components() / "Pellum");
  EXPECT_EQ(RegisteredFormatterLibrary(), folder / "libtavlin.so");
}

TEST(PrepareProgramFolder, TheUsersOwnRegistrationStaysWhileItsLibraryExists) {
  const platform::GUID otherClass = *platform::ParseGuid("{0E1D2C3B-4A59-6877-8695-A4B3C2D1E0F9}");
  struct Case {
    const char* what;
    bool libraryExists;
    bool staysRegistered;
  };
  for (const Case& c : {Case{"a build the user registered", true, true},
                        Case{"a library that is gone", false, false}}) {
    SCOPED_TRACE(c.what);
    test::TempDir root;
    const TestInstallation installed(root / "usr");
    RegistryOfTest registry(root / "registry");
    const fs::path own = root / "build" / "libtavlin.so";
    if (c.libraryExists) {
      fs::create_directories(own.parent_path());
      test::WriteFileBytes(own, "");
    }
    ASSERT_EQ(platform::RegisterClass(otherClass, kFormatterProgId, own), platform::S_OK);
    const fs::path folder = root / "korvane";

    std::string error;
    ASSERT_TRUE(PrepareProgramFolder(folder, installed.installation(), error)) << error;
    EXPECT_EQ(RegisteredFormatterLibrary(), c.staysRegistered ? own : folder / "libtavlin.so");
  }
}

TEST(PrepareProgramFolder, AFolderThatCannotBeMadeIsAnError) {
  test::TempDir root;
  const TestInstallation installed(root / "usr");
  RegistryOfTest registry(root / "registry");
  test::WriteFileBytes(root / "korvane", "a file in the folder's place");
  std::string error;
  EXPECT_FALSE(PrepareProgramFolder(root / "korvane", installed.installation(), error));
  EXPECT_NE(error.find((root / "korvane").string()), std::string::npos) << error;
  EXPECT_FALSE(RegisteredFormatterLibrary());
}

// At login the autostart and the user service may prepare a new folder at
// the same moment: both must find it ready, neither fails on what the other
// laid a moment before.
TEST(PrepareProgramFolder, TwoStartsAtOnceBothFindTheFolderReady) {
  test::TempDir root;
  const TestInstallation installed(root / "usr");
  RegistryOfTest registry(root / "registry");
  for (int round = 0; round < 20; ++round) {
    const fs::path folder = root / ("home" + std::to_string(round)) / "korvane";
    std::string errors[2];
    bool ready[2] = {false, false};
    std::thread other(
        [&] { ready[1] = PrepareProgramFolder(folder, installed.installation(), errors[1]); });
    ready[0] = PrepareProgramFolder(folder, installed.installation(), errors[0]);
    other.join();
    EXPECT_TRUE(ready[0]) << errors[0];
    EXPECT_TRUE(ready[1]) << errors[1];
    EXPECT_EQ(test::ReadFileBytes(folder / "Settings.dat"), kNewDeskSettings);
  }
}

}  // namespace
}  // namespace korvane
