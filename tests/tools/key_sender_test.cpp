// What the key senders type for a clipboard text: Vordex every character,
// Pellum only those of the ANSI code page.
#include "key-sender/key_sender.hpp"

#include <gtest/gtest.h>

#include "platform/common/text.hpp"

namespace korvane::tools {
namespace {

TEST(KeySenderScript, PellumKeepsToTheAnsiCodePage) {
  struct Case {
    std::u16string text, vordex, pellum;
  };
  const Case cases[] = {
      {u"Иван Петров{TAB}№ €", u"Иван Петров{TAB}№ €", u"Иван Петров{TAB}№ €"},
      {u"{HOME}+{END}{DEL}", u"{HOME}+{END}{DEL}", u"{HOME}+{END}{DEL}"},
      // Neither Latin-1 letters outside Windows-1251 nor emoji.
      {u"Øß ñ 😀", u"Øß ñ 😀", u"?? ? ??"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    const std::string text = platform::Utf16ToUtf8(c.text);
    EXPECT_EQ(KeySenderScript(c.text, KeySenderCharacters::kUnicode), c.vordex) << text;
    EXPECT_EQ(KeySenderScript(c.text, KeySenderCharacters::kAnsi), c.pellum) << text;
  }
}

}  // namespace
}  // namespace korvane::tools
