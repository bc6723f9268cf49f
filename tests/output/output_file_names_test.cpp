// Output files in folders and under names in any letters, as front desks
// name them: the path built from a rendered name is the file the system
// lists under those letters, and a file that cannot be written is named in
// the operator's message and the log as it is spelt.
#include <gtest/gtest.h>

#include "output/file_output.hpp"
#include "platform/common/text.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;

TEST(OutputFileNames, ARenderedNameInCyrillicNamesTheFileOfThoseLetters) {
  const test::TempDir dir;
  ASSERT_TRUE(fs::create_directory(dir.path() / u"Изход"));
  test::RecordingDesktop desktop;

  const fs::path relative = OutputFilePath(u"Изход/ЕРИКСОН_0.txt", dir.path());
  EXPECT_TRUE(WriteOutputFile(relative, u"ЕРИКСОН АННА\r\n", 0, desktop));
  EXPECT_EQ(test::ReadFileBytes(dir.path() / u"Изход" / u"ЕРИКСОН_0.txt"), "ЕРИКСОН АННА\r\n");

  // A name that is a whole path stays as it is, in the folder it names.
  const fs::path whole = dir.path() / u"Изход" / u"регистър.txt";
  const fs::path absolute = OutputFilePath(whole.u16string(), dir.path() / u"другаде");
  EXPECT_EQ(absolute, whole);
  EXPECT_TRUE(WriteOutputFile(absolute, u"Иван", 1, desktop));
  EXPECT_EQ(test::ReadFileBytes(whole), "Иван");
  EXPECT_TRUE(desktop.messages().empty());
}

TEST(OutputFileNames, AFileThatCannotBeWrittenIsToldByItsOwnName) {
  const test::TempDir dir;
  const fs::path missing = dir.path() / u"Липсва" / u"регистър.txt";
  const std::string name = platform::Utf16ToUtf8(missing.u16string());
  for (const std::int32_t savefilemode : {0, 1}) {
    test::RecordingDesktop desktop;
    test::RecordingLog log;
    EXPECT_FALSE(WriteOutputFile(missing, u"x", savefilemode, desktop));
    EXPECT_EQ(desktop.messages(), std::vector<std::string>{"File Open Error: The file \"" + name +
                                                           "\" can Not be opened!"});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot write " + name + ": "), std::string::npos)
        << log.lines()[0];
  }
}

}  // namespace
}  // namespace korvane
