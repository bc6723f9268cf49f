// The templates that come with the program pass the checker.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/settings_file.hpp"
#include "lint/template_lint.hpp"
#include "platform/common/text.hpp"
#include "support/temp_dir.hpp"

namespace korvane::lint {
namespace {

namespace fs = std::filesystem;
using platform::Utf16ToUtf8;

const fs::path kSamples = fs::path(KORVANE_SOURCE_DIR) / "samples";

std::string Describe(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) {
    text += "\n  " + std::to_string(f.line) + ":" + std::to_string(f.column) + " \"" +
            Utf16ToUtf8(f.text) + "\" " + Utf16ToUtf8(f.problemText);
  }
  return text;
}

TEST(SampleTemplates, SampleTemplateFilesGiveNoFinding) {
  int checked = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSamples / "templates")) {
    const std::u16string text = platform::Utf8ToUtf16(test::ReadFileBytes(entry.path()));
    EXPECT_TRUE(LintTemplate(text).empty()) << entry.path() << Describe(LintTemplate(text));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The sample program folder's templates pass. Its file tabs' names are plain
// names, which a vehicle document renders empty (the open question of file
// names without a car part): that, and nothing else, is found in them.
TEST(SampleTemplates, SampleProgramFolderGivesNoFindingButTheVehicleFileNames) {
  SaveSettings file;
  file.SetPath(kSamples / "program-folder" / kSettingsFileName);
  ASSERT_TRUE(file.Read());
  const tSettings settings = file.GetSettings();
  const TabList& tabs = settings.tablist;
  ASSERT_GT(tabs.Count(), 0);
  for (int i = 0; i < tabs.Count(); ++i) {
    const Tab tab = tabs.Get(i);
    SCOPED_TRACE(Utf16ToUtf8(tab.name));
    EXPECT_TRUE(LintTemplate(tab.data).empty()) << Describe(LintTemplate(tab.data));
    if (tab.savefile != kSaveToFile && tab.savefile != kSaveAlways) continue;
    for (const Finding& finding : LintFileName(tab.filename))
      EXPECT_EQ(finding.problem, Problem::kFileNameEmptyForVehicles) << Describe({finding});
  }
}

}  // namespace
}  // namespace korvane::lint
