// korvane-cli settings and render --workdir on a program folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/settings_file.hpp"
#include "support/formatter_folder.hpp"
#include "support/process.hpp"
#include "support/settings_fixtures.hpp"

namespace korvane {
namespace {

using test::BuiltProgram;
using test::RunProcess;

// Message handed to render on standard input: two lines joined by a carriage return. The
// assertions below expect it to give Eriksson, Anna, UTO and 12.08.1974.
const std::string kPassport =
    "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\rL898902C36UTO7408122F1204159ZE184226B<<<<<10";

// Each test gets a fresh work folder holding a Settings.dat with three tabs, plus a component
// folder. Nothing here writes CurrentInd.ini, so file indices start from none.
class ProgramFolderCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tab 0 saves each rendering to a file named through <FILE_IND>. Tab 1 (kSaveAlways) adds the
    // birth date to log.txt on every good read. Tab 2 types the nationality. The tests pick tabs 1
    // and 2 with --tab, so this order matters.
    Tab hotel = test::MakeTab(u"<FAM>{TAB}<NAME1>{ENTER}", kSaveToFile, u"guests_<FILE_IND>.txt");
    hotel.name = u"Hotel";
    tSettings settings = test::SettingsWithTabs(
        {hotel, test::MakeTab(u"<DOB dd.mm.yyyy>{ENTER}", kSaveAlways, u"log.txt"),
         test::MakeTab(u"<NAT>", kTypeIntoWindow)});
    // Both values differ from the defaults, so the settings command's JSON shows they were read
    // from the file.
    settings.comport = u"COM3";
    settings.ucase = 1;
    SaveSettings file;
    file.SetPath(workdir_ / "Settings.dat");
    file.SetSettings(settings);
    // ASSERT stops the test here if the record could not be written, before any command runs on a
    // folder without it.
    ASSERT_TRUE(file.Write());
  }

  // Runs the built korvane-cli with input on stdin and checks the exit code, printing stderr on a
  // mismatch. Stdout is parsed as JSON; empty output gives a null json, so calls that end in usage
  // errors can go through this too.
  nlohmann::json Run(std::vector<std::string> args, const std::string& input,
                     int expectedExit = 0) {
    const auto result = RunProcess(BuiltProgram("korvane-cli"), args, input);
    EXPECT_EQ(result.exitCode, expectedExit) << result.err;
    return result.out.empty() ? nlohmann::json() : nlohmann::json::parse(result.out);
  }

  test::FormatterFolder component_;
  test::TempDir workdir_;
};

TEST_F(ProgramFolderCommands, SettingsPrintsTheRecordAndTheIndices) {
  // The settings command reports these two indices as top-level fields next to the record.
  test::WriteFileBytes(workdir_ / "CurrentInd.ini",
                       "<savefileind>4</savefileind><jpegind>2</jpegind>");
  const auto settings = Run({"settings", "--workdir", workdir_.path().string()}, "");
  EXPECT_EQ(settings["comport"], "COM3");
  EXPECT_EQ(settings["ucase"], 1);
  // SetUp never sets an active tab, so the default 0 comes back.
  EXPECT_EQ(settings["tablist"]["activetab"], 0);
  ASSERT_EQ(settings["tablist"]["tabs"].size(), 3u);
  EXPECT_EQ(settings["tablist"]["tabs"][0]["data"], "<FAM>{TAB}<NAME1>{ENTER}");
  // Tab 1 was made with kSaveAlways, which the JSON shows as savefile 2.
  EXPECT_EQ(settings["tablist"]["tabs"][1]["savefile"], 2);
  EXPECT_EQ(settings["tablist"]["tabs"][2]["hotkey"]["text"], "None");
  EXPECT_EQ(settings["savefileind"], 4);
  EXPECT_EQ(settings["jpegind"], 2);

  // With no Settings.dat the command still exits 0 (Run expects it) and prints the defaults: no
  // tabs, showpopup 0.
  test::TempDir empty;
  const auto defaults = Run({"settings", "--workdir", empty.path().string()}, "");
  EXPECT_EQ(defaults["tablist"]["tabs"].size(), 0u);
  EXPECT_EQ(defaults["showpopup"], 0);
}

TEST_F(ProgramFolderCommands, RenderDeliversTheChosenTabAndEverySaveAlwaysTab) {
  const std::string dir = workdir_.path().string();
  // With no --tab the active tab 0 renders. Its file delivery turns {TAB} and {ENTER} into a tab
  // and CR LF. The second delivery comes from save-always tab 1.
  auto out = Run({"render", "--workdir", dir}, kPassport);
  EXPECT_EQ(out["text"], "Eriksson{TAB}Anna{ENTER}");
  ASSERT_EQ(out["deliveries"].size(), 2u);
  EXPECT_EQ(out["deliveries"][0]["mode"], "file");
  EXPECT_EQ(out["deliveries"][0]["path"], (workdir_ / "guests_0.txt").string());
  EXPECT_EQ(out["deliveries"][0]["text"], "Eriksson\tAnna\r\n");
  EXPECT_EQ(out["deliveries"][1]["tab"], 1);
  EXPECT_EQ(test::ReadFileBytes(workdir_ / "guests_0.txt"), "Eriksson\tAnna\r\n");
  EXPECT_EQ(test::ReadFileBytes(workdir_ / "log.txt"), "12.08.1974\r\n");

  // The index went on: the next read gets the next name.
  Run({"render", "--workdir", dir}, kPassport);
  // The second real run takes the next name, guests_1.
  EXPECT_TRUE(std::filesystem::exists(workdir_ / "guests_1.txt"));
  EXPECT_EQ(test::ReadFileBytes(workdir_ / "log.txt"), "12.08.1974\r\n12.08.1974\r\n");

  // A dry run names the files but writes none.
  out = Run({"render", "--workdir", dir, "--dry-run"}, kPassport);
  // The dry run reports guests_2, the name that follows the two real runs.
  EXPECT_EQ(out["deliveries"][0]["path"], (workdir_ / "guests_2.txt").string());
  EXPECT_FALSE(std::filesystem::exists(workdir_ / "guests_2.txt"));
  EXPECT_EQ(test::ReadFileBytes(workdir_ / "log.txt"), "12.08.1974\r\n12.08.1974\r\n");
}

// Each rendering runs the formatter once: with a component folder that
// cannot take Options.ini, every formatter call shows one message.
TEST_F(ProgramFolderCommands, RenderRunsTheFormatterOncePerRendering) {
  // Options.ini.lock in the component folder becomes a link into a folder that does not exist. The
  // formatter cannot use its options file, so each call writes "File Open Error" to stderr.
  std::filesystem::create_symlink(workdir_ / "missing" / "Options.ini.lock",
                                  component_.folder() / "Options.ini.lock");
  const auto result = RunProcess(
      BuiltProgram("korvane-cli"),
      {"render", "--workdir", workdir_.path().string(), "--tab", "2", "--dry-run"}, kPassport);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Counts every occurrence. Moving `at` one past each hit keeps find from matching the same place
  // twice.
  size_t messages = 0;
  for (size_t at = 0; (at = result.err.find("File Open Error", at)) != std::string::npos; ++at)
    ++messages;
  // The typing tab's text, then the save-always tab's text and file name.
  EXPECT_EQ(messages, 3u) << result.err;
}

TEST_F(ProgramFolderCommands, RenderWithATabAndAFailedRead) {
  const std::string dir = workdir_.path().string();
  auto out = Run({"render", "--workdir", dir, "--tab", "2", "--dry-run"}, kPassport);
  EXPECT_EQ(out["text"], "UTO");
  EXPECT_EQ(out["deliveries"][0]["mode"], "type");
  EXPECT_EQ(out["deliveries"][0]["text"], "UTO");

  // Not delivered by a read, so no save-always file; the tab renders it.
  out = Run({"render", "--workdir", dir, "--tab", "2"}, "*" + kPassport);
  EXPECT_EQ(out["deliver"], false);
  EXPECT_EQ(out["deliveries"].size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(workdir_ / "log.txt"));

  // A tab that saves always renders for the output even when a failed read
  // delivers nothing; on a good read its delivery's rendering is the output.
  out = Run({"render", "--workdir", dir, "--tab", "1", "--dry-run"}, "*" + kPassport);
  EXPECT_EQ(out["prefill"], "<DOB dd.mm.yyyy>{ENTER}");
  EXPECT_EQ(out["text"], "{ENTER}");  // the first line "*P<UTO...": no date
  EXPECT_EQ(out["deliveries"].size(), 0u);
  out = Run({"render", "--workdir", dir, "--tab", "1", "--dry-run"}, kPassport);
  EXPECT_EQ(out["prefill"], "<DOB dd.mm.yyyy>{ENTER}");
  EXPECT_EQ(out["text"], "12.08.1974{ENTER}");
  ASSERT_EQ(out["deliveries"].size(), 1u);
  EXPECT_EQ(out["deliveries"][0]["tab"], 1);

  // Tab 3 is beyond the three tabs, which gives exit 1. --template or --ucase together with
  // --workdir, or --dry-run without --workdir, are usage errors with exit 2.
  Run({"render", "--workdir", dir, "--tab", "3"}, kPassport, 1);
  Run({"render", "--workdir", dir, "--template", "t"}, kPassport, 2);
  Run({"render", "--workdir", dir, "--ucase", "1"}, kPassport, 2);
  Run({"render", "--template", "t", "--dry-run"}, kPassport, 2);
}

}  // namespace
}  // namespace korvane
