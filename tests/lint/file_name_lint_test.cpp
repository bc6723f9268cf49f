#include <gtest/gtest.h>

#include "lint/template_lint.hpp"
#include "platform/common/text.hpp"

namespace korvane::lint {
namespace {

using platform::Utf16ToUtf8;

struct Case {
  std::u16string fileName;
  struct Expected {
    int column;
    std::u16string text;
    Problem problem;
    std::u16string suggestion = {};
  };
  std::vector<Expected> findings;
};

TEST(FileNameLint, FindsNamesThatRenderEmptyOrWrong) {
  const Case cases[] = {
      // Vehicle documents render the car part, which a plain name lacks.
      {u"guests.txt",
       {{1, u"guests", Problem::kFileNameEmptyForVehicles, u"guests<CAR>guests.txt"}}},
      {u"out/form_<FILE_IND>.txt",
       {{5, u"form_<FILE_IND>", Problem::kFileNameEmptyForVehicles,
         u"out/form_<FILE_IND><CAR>form_<FILE_IND>.txt"}}},
      {u"{TAB}x_<FILE_IND><CAR>v_<FILE_IND>.log", {}},
      {u"guests<CAR>guests.txt", {}},
      {u"<FILE_IND>/x<CAR>x.txt", {}},  // the index is filled in folders too
      // Nothing but placeholders: a document without them gives no name.
      {u"out/<FAM><CAR><VERREG>.txt", {{5, u"<FAM><CAR><VERREG>", Problem::kFileNameMayBeEmpty}}},
      {u"<IFBGR>bg<NOBGR>other<ENDBGR><CAR>v.txt", {}},
      {u"<IFBGR>bg<ENDBGR><CAR>v.txt",
       {{1, u"<IFBGR>bg<ENDBGR><CAR>v", Problem::kFileNameMayBeEmpty}}},
      {u" {ENTER} <NDOC> <CAR>v.txt",
       {{1, u" {ENTER} <NDOC> <CAR>v", Problem::kFileNameMayBeEmpty}}},
      // Only a window's own section: other windows get no name.
      {u"<#Word#>w<CAR>w.txt", {{1, u"<#Word#>w<CAR>w", Problem::kFileNameMayBeEmpty}}},
      {u"out/", {{1, u"out/", Problem::kEmptyFileName}}},
      {u"", {{1, u"", Problem::kEmptyFileName}}},
      {u"out/{ENTER}{TAB}", {{1, u"out/{ENTER}{TAB}", Problem::kEmptyFileName}}},
      // Folders are not rendered.
      {u"<FAM>/x<CAR>x.txt", {{1, u"<FAM>", Problem::kPlaceholderInFolder}}},
      // The name is a template of its own.
      {u"a_<FAMM><CAR>b.txt", {{3, u"<FAMM>", Problem::kUnknownPlaceholder, u"<FAM>"}}},
      {u"d/<DOB yyy><CAR>x.txt",
       {{3, u"<DOB yyy><CAR>x", Problem::kFileNameMayBeEmpty},
        {8, u"yyy", Problem::kDateFieldSplits, u"yyyy"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.fileName));
    const std::vector<Finding> found = LintFileName(c.fileName);
    ASSERT_EQ(found.size(), c.findings.size());
    for (size_t i = 0; i < found.size(); ++i) {
      SCOPED_TRACE(Utf16ToUtf8(found[i].problemText));
      EXPECT_EQ(found[i].source, FindingSource::kFileName);
      EXPECT_EQ(found[i].line, 1);
      EXPECT_EQ(found[i].column, c.findings[i].column);
      EXPECT_EQ(found[i].text, c.findings[i].text);
      EXPECT_EQ(found[i].problem, c.findings[i].problem);
      EXPECT_EQ(found[i].suggestion, c.findings[i].suggestion);
    }
  }
}

// A tab that writes files has its file name checked after its template.
TEST(FileNameLint, ATabGivesTheTemplateThenTheFileName) {
  const std::vector<Finding> found = LintTab(u"<FAMM>", std::u16string_view(u"x.txt"));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].source, FindingSource::kTemplate);
  EXPECT_EQ(found[0].problem, Problem::kUnknownPlaceholder);
  EXPECT_EQ(found[1].source, FindingSource::kFileName);
  EXPECT_EQ(found[1].problem, Problem::kFileNameEmptyForVehicles);
  EXPECT_TRUE(LintTab(u"<FAM>", std::nullopt).empty());
}

}  // namespace
}  // namespace korvane::lint
