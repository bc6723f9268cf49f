#include "lint/earlier_keys.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/common/text.hpp"

namespace korvane::lint::detail {
namespace {

// Whichever way the keys are looked up (by the pieces of the text for many
// short keys, by comparing for few), the answer is the first key added
// that the text holds, as comparing with each key in turn gives it.
TEST(EarlierKeys, TheFirstKeyTheTextHolds) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> letter(0, 2);
  const auto word = [&](int length) {
    std::u16string text;
    for (int i = 0; i < length; ++i)
      text += static_cast<char16_t>(u'a' + letter(random));
    return text;
  };
  std::uniform_int_distribution<int> keyCount(0, 300);
  std::uniform_int_distribution<int> keyLength(0, 6);
  std::uniform_int_distribution<int> textLength(0, 40);
  for (int round = 0; round < 300; ++round) {
    EarlierKeys index;
    std::vector<std::u16string> keys;
    for (int n = keyCount(random); n > 0; --n) {
      // Mostly keys of a few letters, now and then an empty one.
      keys.push_back(word(letter(random) == 0 && letter(random) == 0 ? 0 : 1 + keyLength(random)));
      index.Add(keys.back());
    }
    for (int probe = 0; probe < 20; ++probe) {
      const std::u16string text = word(textLength(random));
      std::optional<size_t> expected;
      for (size_t i = 0; i < keys.size() && !expected; ++i) {
        if (text.find(keys[i]) != std::u16string::npos) expected = i;
      }
      ASSERT_EQ(index.FirstIn(text), expected)
          << platform::Utf16ToUtf8(text) << " among " << keys.size() << " keys";
    }
  }
}

}  // namespace
}  // namespace korvane::lint::detail
