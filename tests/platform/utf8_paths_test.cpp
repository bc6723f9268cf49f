#include "platform/common/utf8_paths.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

// Names of a Bulgarian front desk, and a letter outside the BMP. The path
// built from UTF-16 is the one the system takes for these letters on every
// platform, so it is what the conversions must meet.
struct Name {
  std::string utf8;
  std::u16string utf16;
};
const Name kNames[] = {
    {"codes.txt", u"codes.txt"},
    {"паспорт.txt", u"паспорт.txt"},
    {"C:/Users/Иван/Шаблони/регистър 1.txt", u"C:/Users/Иван/Шаблони/регистър 1.txt"},
    {"Ø € ё", u"Ø € ё"},
    {"\xF0\x9F\x98\x80.txt", u"\U0001F600.txt"},
};

TEST(Utf8Paths, TextBecomesThePathOfTheSameLettersAndBack) {
  for (const Name& name : kNames) {
    EXPECT_EQ(PathOfUtf8(name.utf8), fs::path(name.utf16)) << name.utf8;
    EXPECT_EQ(Utf8OfPath(fs::path(name.utf16)), name.utf8) << name.utf8;
  }
  // Joined by the system's own separator.
  const char separator = static_cast<char>(fs::path::preferred_separator);
  EXPECT_EQ(Utf8OfPath(fs::path(u"Шаблони") / u"паспорт.txt"),
            "Шаблони" + std::string(1, separator) + "паспорт.txt");
}

TEST(Utf8Paths, AFileNamedInUtf8IsTheFileTheSystemListsUnderThoseLetters) {
  const test::TempDir temp;
  const std::string folder = Utf8OfPath(temp.path()) + "/Шаблони";
  ASSERT_TRUE(fs::create_directory(PathOfUtf8(folder)));
  test::WriteFileBytes(PathOfUtf8(folder + "/паспорт.txt"), "P<BGR");

  // Made through the UTF-8 names, found under the letters themselves ...
  EXPECT_EQ(test::ReadFileBytes(temp.path() / u"Шаблони" / u"паспорт.txt"), "P<BGR");
  // ... and what the system lists reads back as the same UTF-8.
  std::vector<std::string> listed;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp.path()))
    listed.push_back(Utf8OfPath(entry.path().filename()));
  EXPECT_EQ(listed, std::vector<std::string>{"Шаблони"});
}

TEST(Utf8Paths, TextThatIsNoValidUtf8NeverThrows) {
  const std::string broken = "a\xFF\xC0.txt";
  fs::path path;
  ASSERT_NO_THROW(path = PathOfUtf8(broken));
  if constexpr (sizeof(fs::path::value_type) == 1) {
    // POSIX names are bytes: a file of such a name is still reached.
    EXPECT_EQ(path.string(), broken);
    EXPECT_EQ(Utf8OfPath(path), broken);
  } else {
    EXPECT_EQ(path, fs::path(u"a\uFFFD\uFFFD.txt"));
    // A UTF-16 name with a lone surrogate, as the system may list one.
    const fs::path lone(std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'});
    EXPECT_EQ(Utf8OfPath(lone),
              "a\xEF\xBF\xBD"
              "b");
  }
}

}  // namespace
}  // namespace korvane::platform
