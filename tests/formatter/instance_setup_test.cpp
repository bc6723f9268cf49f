/*
 * Tests how a formatter instance loads its files into FormatterState. ReadOptions reads key=value
 * lines of Options.ini up to the first DATA: line and keeps the rest as the template;
 * ReadCodeTable fills codes from codes.txt; SetUpInstance reads both from one folder. The cases
 * check that a file that is missing, a folder, random bytes or very large never throws and leaves
 * the other file's data intact.
 */
#include "formatter/instance_setup.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "support/temp_dir.hpp"

namespace korvane::formatter {
namespace {

TEST(ReadOptions, OptionsAndTheTemplateAfterData) {
  test::TempDir dir;
  // Keys are case-sensitive and spaces around = are accepted, lines that are no key are skipped,
  // and an out-of-range UCASE resets nameCase to 0.
  test::WriteFileBytes(dir / "Options.ini",
                       "CHARSET=2\r\nUCASE=5\r\nucase=1\r\nANSI = 1\r\nMSGEXP=1\r\nnoise\r\n"
                       "DATA:\r\n   <FAM>  \r\n\r\n\xC8\xE2\xE0\xED\r\nDATA:\r\nA=B\r\n");
  FormatterState state;
  state.nameCase = 1;
  ReadOptions(dir / "Options.ini", state);
  EXPECT_EQ(state.nameScript, 2);
  EXPECT_EQ(state.nameCase, 0);  // 5 is out of range; "ucase" is another key
  EXPECT_TRUE(state.ansi);
  // Template lines are trimmed, blank ones dropped and each ends in CRLF; a second DATA: is
  // ordinary template text.
  EXPECT_EQ(state.templateText, u"<FAM>\r\nИван\r\nDATA:\r\nA=B\r\n");
}

TEST(ReadOptions, WithoutDataOrWithoutAFileTheTemplateIsEmpty) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "Options.ini", "CHARSET=1\r\nUCASE=x\r\n<FAM>\r\n");
  FormatterState state;
  state.nameCase = 2;
  state.templateText = u"old";
  state.ansi = true;
  // Without DATA: the template is cleared; ansi, absent from this file, ends false.
  ReadOptions(dir / "Options.ini", state);
  EXPECT_EQ(state.templateText, u"");
  EXPECT_EQ(state.nameScript, 1);
  EXPECT_EQ(state.nameCase, 2);  // not a number: unchanged
  EXPECT_FALSE(state.ansi);

  state.templateText = u"old";
  // A missing file also clears the template but keeps nameScript from the earlier read.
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
    // A directory under the file's name makes its read fail.
    std::filesystem::create_directory(dir / broken);
    FormatterState state;
    ASSERT_NO_THROW(SetUpInstance(dir.path(), state)) << broken;
    const bool optionsBroken = std::string(broken) == "Options.ini";
    EXPECT_EQ(state.templateText, optionsBroken ? u"" : u"<FAM>\r\n") << broken;
    // codes always starts with an empty entry, so 2 means one line was read and 1 means none.
    EXPECT_EQ(state.codes.size(), optionsBroken ? 2u : 1u) << broken;
  }
}

// Options.ini and codes.txt as a damaged disk or a wrong copy leaves them:
// random bytes, or far larger than any desk writes. Each is read as far as
// it makes sense, and the other file is read all the same.
TEST(SetUpInstance, BinaryAndHugeFilesAreReadAsFarAsTheyMakeSense) {
  const std::string goodOptions = "CHARSET=1\r\nDATA:\r\n<FAM>\r\n";
  const std::string goodCodes = "BGR;BG;\xC1\xFA\xEB\xE3\xE0\xF0\xE8\xFF\r\n";
  // 1 MiB from a fixed seed, so every run writes the same bytes.
  std::string binary(1 << 20, '\0');
  std::mt19937 random(3);
  for (char& byte : binary)
    byte = static_cast<char>(random());
  std::string hugeTemplate = "CHARSET=2\r\nDATA:\r\n";
  std::string hugeCodes;
  // Each template line is 17 characters plus CRLF, 19 in all, giving 3,800,000; the codes give
  // 200,000 entries plus the empty one.
  for (int i = 0; i < 200'000; ++i) {
    hugeTemplate += "<FAM>{TAB}<NAME1>\r\n";
    hugeCodes += "UTO;UT;Utopia\r\n";
  }
  struct Case {
    const char* what;
    std::string options, codes;
    size_t templateLength;
    std::uint8_t nameScript;
    size_t codeEntries;  // 0: whatever random bytes happen to hold
  };
  // The good Options.ini gives a 7-character template, <FAM> plus CRLF, and nameScript 1; random
  // options give none and 0.
  const Case cases[] = {
      {"binary Options.ini", binary, goodCodes, 0, 0, 2},
      {"binary codes.txt", goodOptions, binary, 7, 1, 0},
      {"huge Options.ini", hugeTemplate, goodCodes, 200'000 * 19, 2, 2},
      {"huge codes.txt", goodOptions, hugeCodes, 7, 1, 200'001},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "Options.ini", c.options);
    test::WriteFileBytes(dir / "codes.txt", c.codes);
    FormatterState state;
    ASSERT_NO_THROW(SetUpInstance(dir.path(), state)) << c.what;
    EXPECT_EQ(state.templateText.size(), c.templateLength) << c.what;
    EXPECT_EQ(state.nameScript, c.nameScript) << c.what;
    if (c.codeEntries != 0) {
      EXPECT_EQ(state.codes.size(), c.codeEntries) << c.what;
    }
    // Whatever was read, every entry after the empty one has a 3-letter and a 2-letter code.
    for (size_t i = 1; i < state.codes.size(); ++i) {
      EXPECT_EQ(state.codes[i].alpha3.size(), 3u) << c.what;
      EXPECT_EQ(state.codes[i].alpha2.size(), 2u) << c.what;
    }
    // Sections are filled even from an empty or nonsense template.
    ASSERT_FALSE(state.sections.empty()) << c.what;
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

  // A missing file leaves only the empty entry, and the earlier table is gone.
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
