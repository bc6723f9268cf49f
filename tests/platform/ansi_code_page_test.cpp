#include "platform/common/ansi_code_page.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvane::platform {
namespace {

TEST(AnsiCodePage, DefaultIsWindows1251BothWays) {
  const AnsiCodePage& cp = AnsiCodePage::Default();
  EXPECT_EQ(cp.Decode("A\xC0\xFF\xB9\x88"), u"AАя№€");
  EXPECT_EQ(cp.Encode(u"AАя№€"), "A\xC0\xFF\xB9\x88");
  // Not in the code page: a question mark.
  EXPECT_EQ(cp.Encode(u"ßΩ"), "??");
}

TEST(AnsiCodePage, EveryByteDecodesEvenWhereTheCodePageHasNoCharacter) {
  const AnsiCodePage& cp = AnsiCodePage::Default();
  // 0x98 is unassigned in Windows-1251; it keeps its value, as on Windows.
  EXPECT_EQ(cp.ToUnit(0x98), u'\u0098');
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(cp.Encode(cp.Decode(one)), one) << byte;
  }
}

TEST(AnsiCodePage, UnknownCodePageIsRefused) {
  EXPECT_THROW(AnsiCodePage("NO-SUCH-CODEPAGE"), std::runtime_error);
}

}  // namespace
}  // namespace korvane::platform
