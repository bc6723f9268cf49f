// korvane-cli invoke: the component's methods called as an integrator's
// program calls them, with the component's own Options.ini.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "support/formatter_folder.hpp"
#include "support/key_sender_doubles.hpp"
#include "support/process.hpp"

namespace korvane {
namespace {

using test::BuiltProgram;
using test::RunProcess;

// Runs korvane-cli invoke, which calls a named component method with positional string arguments.
// The component is a FormatterFolder whose Options.ini holds a section for all windows and a
// second section marked for one window title. The fixture writes that Options.ini and fake key
// senders into the folder. It points DISPLAY at a display that does not exist for each test and
// restores the earlier value afterwards. The tests check the text GetMRZResult prints as JSON,
// that the send methods print nothing yet start the key sender, and how wrong arguments and a
// missing component are reported.
class InvokeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ALL section splits at <CAR>. With only the two machine-readable lines given, it renders
    // as the part before <CAR>: family name, a bar, first name. With every argument empty, only
    // the bar remains.
    test::WriteFileBytes(component_.folder() / "Options.ini",
                         "CHARSET=0\r\nDATA:\r\n<#ALL#><FAM>|<NAME1><CAR><FAM> <VERREG> "
                         "<DOB dd.mm.yyyy>\r\n<#Word#><BGFAM>\r\n");
    test::WriteFakeKeySenders(component_.folder());
    // No desktop: the clipboard cannot be had, the key sender still starts.
    const char* display = std::getenv("DISPLAY");
    // An unset DISPLAY leaves savedDisplay_ empty, and TearDown then unsets it. A DISPLAY that was
    // set but empty is also unset rather than restored.
    if (display != nullptr) savedDisplay_ = display;
    // Overwrites any existing value, and the child processes started by the tests inherit it.
    setenv("DISPLAY", ":4711", 1);
  }
  void TearDown() override {
    if (savedDisplay_.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
    }
  }

  static test::ProcessResult Invoke(std::vector<std::string> args) {
    args.insert(args.begin(), "invoke");
    return RunProcess(BuiltProgram("korvane-cli"), args);
  }

  test::FormatterFolder component_;
  std::string savedDisplay_;
};

const std::string kLine1 = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<";
const std::string kLine2 = "L898902C36UTO7408122F1204159ZE184226B<<<<<10";

TEST_F(InvokeCommand, GetMRZResultPrintsTheTextOfTheSectionInFront) {
  struct Case {
    std::vector<std::string> args;
    std::string text;
  };
  // A title containing the name in the second section's marker selects that section instead of the
  // ALL one.
  const Case cases[] = {
      {{"GetMRZResult", "", "", kLine1, kLine2, ""}, "ERIKSSON|ANNA"},
      {{"--title", "Letter - Word", "GetMRZResult", "", "", kLine1, kLine2, ""}, "ЕРИКСОН"},
      {{"GetMRZResult", "", "", "", "", ""}, "|"},
  };
  for (const Case& c : cases) {
    const auto result = Invoke(c.args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out), nlohmann::json({{"text", c.text}}));
  }
  // The component's Options.ini is used as it is, never written.
  EXPECT_EQ(test::ReadFileBytes(component_.folder() / "Options.ini").substr(0, 10), "CHARSET=0\r");
}

TEST_F(InvokeCommand, SendMethodsPrintNothingAndStartTheKeySender) {
  const std::vector<std::string> calls[] = {
      {"SetMRZData", "", "", kLine1, kLine2, ""},
      {"SetBGCarData", "ivanov", "ivan", "", "0552011234", "", "", "CA1234AB", "VIN", "N1"},
      {"RuPassword", "Petrov", "Ivan", "", "FMS", "05.03.2010", "770-001", "N2", "M", "", ""},
  };
  // started counts the calls made so far, and each call must add exactly one more recorded
  // key-sender start.
  size_t started = 0;
  for (const std::vector<std::string>& call : calls) {
    // --verbose comes before invoke so the log reports why the clipboard failed.
    std::vector<std::string> args{"--verbose", "invoke"};
    args.insert(args.end(), call.begin(), call.end());
    const auto result = RunProcess(BuiltProgram("korvane-cli"), args);
    EXPECT_EQ(result.exitCode, 0) << call[0] << ": " << result.err;
    EXPECT_EQ(result.out, "") << call[0];
    // Without a desktop the clipboard is missed, and the log says why.
    EXPECT_NE(result.err.find("the clipboard did not take the text: cannot open the X display"),
              std::string::npos)
        << result.err;
    const auto starts = test::WaitForStarts(component_.folder(), ++started);
    ASSERT_EQ(starts.size(), started) << call[0];
    // The latest start line must show the fixed program name, an argument of 0 and the component
    // folder.
    EXPECT_EQ(starts.back(), "Vordex 0 " + component_.folder().string()) << call[0];
  }
}

TEST_F(InvokeCommand, MistakesAreUsageErrorsAndAMissingComponentFails) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // Argument counts are checked per method, and the message names the expected arguments. Method
  // names are matched case by case, so a lowercase name is unknown.
  const Case cases[] = {
      {{"GetMRZResult", "", ""},
       2,
       "korvane-cli invoke: GetMRZResult takes 5 arguments (DRegion DAddress MRZ1 MRZ2 MRZ3), "
       "not 2\n"},
      {{"RuPassword"}, 2, "korvane-cli invoke: RuPassword takes 10 arguments"},
      {{"getmrzresult", "", "", "", "", ""},
       2,
       "korvane-cli invoke: METHOD: no method \"getmrzresult\""},
      {{}, 2, "METHOD is required"},
  };
  for (const Case& c : cases) {
    const auto result = Invoke(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // A second FormatterFolder, built with false, is in place for this call. The call then fails
  // with status 1, not as a usage mistake.
  test::FormatterFolder unregistered(false);
  const auto missing = Invoke({"GetMRZResult", "", "", "", "", ""});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("korvane-cli invoke: the formatter \"Tavlin.Tavliner\" cannot be "
                             "created: 0x800401F3"),
            std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace korvane
