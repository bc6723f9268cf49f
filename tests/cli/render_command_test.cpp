// korvane-cli render, run as a user runs it, with the real component.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/formatter_folder.hpp"
#include "support/process.hpp"

namespace korvane {
namespace {

using test::BuiltProgram;
using test::RunProcess;

const std::string kBulgarianCard =
    "IDBGR6401234569<<<<<<<<<<<<<<<\r9204122F3102282BGR9204125678<4\rIVANOVA<<MARIA<<<<<<<<<<<<<<<"
    "<";

class RenderCommand : public ::testing::Test {
 protected:
  nlohmann::json Render(const std::string& templateText, std::vector<std::string> args,
                        const std::string& message) {
    test::WriteFileBytes(dir_ / "template.txt", templateText);
    args.insert(args.begin(), {"render", "--template", (dir_ / "template.txt").string()});
    const test::ProcessResult result = RunProcess(BuiltProgram("korvane-cli"), args, message);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return nlohmann::json::parse(result.out);
  }
  test::FormatterFolder component_;
  test::TempDir dir_;
};

TEST_F(RenderCommand, RendersThroughTheComponentLoadedByProgId) {
  const auto out = Render("<#ALL#>< FAM >{TAB}<NAME1>\r\n<#Word#><BGFAM>", {}, kBulgarianCard);
  EXPECT_EQ(out["kind"], 7);
  EXPECT_EQ(out["defects"], 0);
  EXPECT_EQ(out["deliver"], true);
  EXPECT_EQ(out["prefill"], "<#ALL#><FAM>{TAB}<NAME1>\r\n<#Word#><BGFAM>");
  EXPECT_EQ(out["text"], "IVANOVA{TAB}MARIA");
  EXPECT_EQ(Render("<#ALL#><FAM><#Word#><BGFAM>", {"--title", "a - Word"}, kBulgarianCard)["text"],
            "ИВАНОВА");
  EXPECT_EQ(Render("<FAM> <NAME1>", {"--cyrname", "2", "--ucase", "1"}, kBulgarianCard)["text"],
            "Иванова Мария");
  // Options.ini went to the component's folder, whatever the current directory.
  EXPECT_TRUE(std::filesystem::exists(component_.folder() / "Options.ini"));
}

TEST_F(RenderCommand, CardsFailedReadsAndVehicles) {
  const auto card = Render("<FAM>|<MSR><FAM>/<BGNAME1>", {}, "%B4111111111111111^DOE/JOHN ^2512?");
  EXPECT_EQ(card["kind"], 11);
  EXPECT_EQ(card["prefill"], "<MSR>DOE/JОХН");
  const auto failed = Render("<FAM>", {}, "*\rP<UTOERIKSSON<<ANNA");
  EXPECT_EQ(failed["deliver"], false);
  EXPECT_EQ(failed["text"], "");  // the first line is "*": no fields
  // The formatter reads the first three lines of a message as the zone.
  const auto vehicle = Render("main<CAR><VERREG> <BGFAM> <DOB yyyy>", {},
                              "MEBGR12345678900<CA1234AB5<<<<\r"
                              "WVWZZZ1JZXW0000018503151234<<<\rIVANOV<<GEORGI<<<<<<<<<<<<<<<<");
  EXPECT_EQ(vehicle["kind"], 3);
  EXPECT_EQ(vehicle["defects"], 8);  // the check wants a line before the zone
  EXPECT_EQ(vehicle["text"], "CA1234AB ИВАНОВ 1985");
}

// A template or key script saved by an editor that puts a byte-order mark
// first: the mark is neither typed, nor handed to the formatter (where it
// came out as "?"), nor reported by the checker.
TEST_F(RenderCommand, AByteOrderMarkBeforeATemplateOrScriptIsNoPartOfIt) {
  const std::string mark = "\xEF\xBB\xBF";
  const auto out = Render(mark + "<FAM>{TAB}<NAME1>", {}, kBulgarianCard);
  EXPECT_EQ(out["prefill"], "<FAM>{TAB}<NAME1>");
  EXPECT_EQ(out["text"], "IVANOVA{TAB}MARIA");
  const auto lint = RunProcess(BuiltProgram("korvane-cli"),
                               {"lint", "--template", (dir_ / "template.txt").string()});
  EXPECT_EQ(lint.exitCode, 0) << lint.out;
  test::WriteFileBytes(dir_ / "script.txt", mark + "a");
  const auto keys =
      RunProcess(BuiltProgram("korvane-cli"), {"keys", (dir_ / "script.txt").string()});
  EXPECT_EQ(keys.out,
            "{\"unit\": 97, \"up\": false}\n{\"wait\": 10}\n{\"unit\": 97, \"up\": true}\n");
}

TEST_F(RenderCommand, WithoutTheComponentTheTextIsEmpty) {
  std::filesystem::remove_all(component_.registry());
  EXPECT_EQ(Render("<FAM>", {}, kBulgarianCard)["text"], "");
}

TEST_F(RenderCommand, BadUsage) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"render"},
                                               {"render", "--template"},
                                               {"render", "--template", "t", "--ucase", "x"},
                                               {"render", "--template", "t", "a", "b"}}) {
    const auto result = RunProcess(BuiltProgram("korvane-cli"), args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("\nusage: korvane-cli render"), std::string::npos) << result.err;
  }
  const auto missing =
      RunProcess(BuiltProgram("korvane-cli"), {"render", "--template", "/nonexistent"});
  EXPECT_EQ(missing.exitCode, 1);
}

}  // namespace
}  // namespace korvane
