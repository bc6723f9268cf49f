#include "formatter/instance_setup.hpp"

#include <gtest/gtest.h>

#include <set>

#include "support/temp_dir.hpp"

namespace korvane::formatter {
namespace {

TEST(ReadOptions, OptionsAndTheTemplateAfterData) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "Options.ini",
                       "CHARSET=2\r\nUCASE=5\r\nucase=1\r\nANSI = 1\r\nMSGEXP=1\r\nnoise\r\n"
                       "DATA:\r\n   <FAM>  \r\n\r\n\xC8\xE2\xE0\xED\r\nDATA:\r\nA=B\r\n");
  FormatterState state;
  state.nameCase = 1;
  ReadOptions(dir / "Options.ini", state);
  EXPECT_EQ(state.nameScript, 2);
  EXPECT_EQ(state.nameCase, 0);  // 5 is out of range; "ucase" is another key
  EXPECT_TRUE(state.ansi);
  EXPECT_EQ(state.templateText, u"<FAM>\r\nИван\r\nDATA:\r\nA=B\r\n");
}

TEST(ReadOptions, WithoutDataOrWithoutAFileTheTemplateIsEmpty) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "Options.ini", "CHARSET=1\r\nUCASE=x\r\n<FAM>\r\n");
  FormatterState state;
  state.nameCase = 2;
  state.templateText = u"old";
  state.ansi = true;
  ReadOptions(dir / "Options.ini", state);
  EXPECT_EQ(state.templateText, u"");
  EXPECT_EQ(state.nameScript, 1);
  EXPECT_EQ(state.nameCase, 2);  // not a number: unchanged
  EXPECT_FALSE(state.ansi);

  state.templateText = u"old";
  ReadOptions(dir / "missing.ini", state);
  EXPECT_EQ(state.templateText, u"");
  EXPECT_EQ(state.nameScript, 1);
}

// A folder where a file should be: the read fails instead of throwing out of
// the component, and codes.txt is still read whatever Options.ini was.
TEST(SetUpInstance, FilesThatCannotBeReadAreSkipped) {
  for (const char* broken : {"Options.ini", "codes.txt"}) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "Options.ini", "CHARSET=1\r\nDATA:\r\n<FAM>\r\n");
    test::WriteFileBytes(dir / "codes.txt", "BGR;BG;\xC1\xFA\xEB\xE3\xE0\xF0\xE8\xFF\r\n");
    std::filesystem::remove(dir / broken);
    std::filesystem::create_directory(dir / broken);
    FormatterState state;
    ASSERT_NO_THROW(SetUpInstance(dir.path(), state)) << broken;
    const bool optionsBroken = std::string(broken) == "Options.ini";
    EXPECT_EQ(state.templateText, optionsBroken ? u"" : u"<FAM>\r\n") << broken;
    EXPECT_EQ(state.codes.size(), optionsBroken ? 2u : 1u) << broken;
  }
}

TEST(ReadCodeTable, ValidLinesInFileOrderAfterTheEmptyEntry) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "codes.txt",
                       "bgr; bg;\xC1\xFA\xEB\xE3\xE0\xF0\xE8\xFF;extra\r\n"
                       "   \r\nBG;BGR;swapped\r\nDEU;DE\r\nROU;RO;Romania\nUTO;UT;\n");
  FormatterState state;
  ReadCodeTable(dir / "codes.txt", state);
  ASSERT_EQ(state.codes.size(), 4u);
  EXPECT_EQ(state.codes[0].alpha3, u"");
  EXPECT_EQ(state.codes[1].alpha3, u"BGR");
  EXPECT_EQ(state.codes[1].alpha2, u"BG");
  EXPECT_EQ(state.codes[1].name, u"България");
  EXPECT_EQ(state.codes[2].alpha3, u"ROU");
  EXPECT_EQ(state.codes[3].name, u"");

  ReadCodeTable(dir / "missing.txt", state);
  EXPECT_EQ(state.codes.size(), 1u);
}

TEST(ShippedCodeTable, EveryCountryAndTheIcaoCodes) {
  FormatterState state;
  ReadCodeTable(std::string(KORVANE_SOURCE_DIR) + "/src/formatter/codes.txt", state);
  std::set<std::u16string> codes;
  for (const CodeEntry& entry : state.codes)
    codes.insert(entry.alpha3);
  EXPECT_GE(state.codes.size(), 1u + 249u + 18u);
  for (const std::u16string code :
       {u"BGR", u"DEU", u"ROU", u"ROM", u"GBR", u"USA", u"D<<", u"GBD",
        u"GBN", u"GBO", u"GBP", u"GBS", u"UNA", u"UNK", u"UNO", u"XXA",
        u"XXB", u"XXC", u"XXX", u"EUE", u"XOM", u"XPO", u"RKS", u"UTO"}) {
    EXPECT_TRUE(codes.contains(code)) << std::string(code.begin(), code.end());
  }
  for (const CodeEntry& entry : state.codes) {
    if (entry.alpha3 == u"BGR") {
      EXPECT_EQ(entry.name, u"България");
    }
  }
}

}  // namespace
}  // namespace korvane::formatter
