#include "platform/common/text.hpp"

#include <gtest/gtest.h>

namespace korvane::platform {
namespace {

TEST(Utf8Conversion, RoundTripsEveryPlaneAndReplacesInvalidInput) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"ERIKSSON<<ANNA", u"ERIKSSON<<ANNA"},
      {"Иванов Ø €", u"Иванов Ø €"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // outside the BMP: a surrogate pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
  // Broken input never throws: each bad sequence becomes U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");      // overlong "/"
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // encoded surrogate
  EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");      // cut short
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(Utf8, ValidityIsTheDecodersOwn) {
  struct Case {
    std::string_view bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"Ериксон, Anna", true},
      {"\xF0\x9F\x98\x80", true},  // beyond the basic plane
      {"\xEF\xBF\xBD", true},      // a replacement character of its own
      {"a\xFF"
       "b",
       false},
      {"\xC0\xAF", false},      // overlong "/"
      {"\xED\xA0\x80", false},  // encoded surrogate
      {"\xE2\x82", false},      // cut short
      {"\xD0", false},          // a Windows-1251 "Р" alone
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(AsciiCase, ChangesOnlyLatinLetters) {
  EXPECT_EQ(AsciiUpper(u"doe-Иван ß"), u"DOE-Иван ß");
  EXPECT_EQ(AsciiLower(u"DOE-ИВАН"), u"doe-ИВАН");
}

TEST(TextHelpers, TrimBlanksAndReplaceAll) {
  EXPECT_EQ(TrimBlanks(u"  JOHN \t "), u"JOHN \t");  // blanks only
  EXPECT_EQ(TrimBlanks(u"   "), u"");
  std::u16string text = u"<< <<";
  EXPECT_EQ(ReplaceAll(text, u"<<", u"<"), 2);
  EXPECT_EQ(text, u"< <");
  EXPECT_EQ(ReplaceAll(text, u"", u"x"), 0);
}

}  // namespace
}  // namespace korvane::platform
