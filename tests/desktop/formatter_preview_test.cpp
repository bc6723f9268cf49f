// The template editor's preview through the real formatter component: the
// sample documents rendered with the window section of a chosen title, the
// formatter's own messages collected instead of shown, and no rendering
// while a delivery runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop/formatter_template_renderer.hpp"
#include "desktop/template_preview.hpp"
#include "platform/common/system_message.hpp"
#include "platform/common/text.hpp"
#include "support/formatter_folder.hpp"
#include "support/recording_desktop.hpp"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An unknown name throws, so a misspelt sample fails the test instead of previewing nothing.
const PreviewDocument& Sample(std::u16string_view name) {
  for (const PreviewDocument& sample : SampleDocuments()) {
    if (sample.name == name) return sample;
  }
  throw std::runtime_error("no sample " + platform::Utf16ToUtf8(name));
}

class FormatterPreview : public ::testing::Test {
 protected:
  // The renderer gets a gate that runs the rendering only while deliveryRunning_ is false and
  // returns whether it ran, standing in for a delivery in progress.
  FormatterPreview()
      : renderer_(settings_, [this](const std::function<void()>& render) {
          if (deliveryRunning_) return false;
          render();
          return true;
        }) {}

  // By default a template is rendered in template mode for an empty window title.
  TemplatePreview Preview(std::u16string_view text, std::u16string_view sample,
                          const std::u16string& title = u"",
                          DataEditMode mode = DataEditMode::kTemplate) {
    return BuildPreview(renderer_, mode, text, Sample(sample), title);
  }

  // Members are built in declaration order, so settings_ and deliveryRunning_ exist before
  // renderer_ takes a reference to settings_ and a gate that reads deliveryRunning_.
  test::FormatterFolder component_;
  SettingsRecord settings_;
  bool deliveryRunning_ = false;
  FormatterTemplateRenderer renderer_;
};

TEST_F(FormatterPreview, RendersTheSamplesWithTheSectionOfTheTitle) {
  // The expected texts show {TAB} as U+21E5 and {ENTER} as U+21B5 followed by a newline; the
  // lowercase title "notepad" gets the same section and text as no title, unlike "Untitled -
  // Notepad".
  const std::u16string text =
      u"<#Notepad (LCASE)#><FAM>{TAB}<NAME1>{ENTER}<CAR><VERREG>\r\n"
      u"<#ALL#><FAM> <NDOC>{TAB}<DOB dd.mm.yyyy><CAR><VERREG>{TAB}<VERNUM>";
  const struct {
    std::u16string sample;
    std::u16string title;
    std::u16string shown;
    size_t section;
  } cases[] = {
      {u"Sample passport", u"", u"ERIKSSON L898902C3\u21E512.08.1974", 0},
      {u"Sample passport", u"Untitled - Notepad", u"eriksson\u21E5anna\u21B5\n", 1},
      {u"Sample passport", u"notepad", u"ERIKSSON L898902C3\u21E512.08.1974", 0},
      {u"Sample vehicle registration", u"Calculator", u"CA1234AB\u21E5WVWZZZ1JZXW000001", 0},
  };
  for (const auto& c : cases) {
    // The trace names the sample and title, so a failure points to its case.
    SCOPED_TRACE(platform::Utf16ToUtf8(c.sample + u" / " + c.title));
    const TemplatePreview preview = Preview(text, c.sample, c.title);
    EXPECT_EQ(preview.rendering.failure, "");
    EXPECT_THAT(preview.rendering.messages, IsEmpty());
    EXPECT_FALSE(preview.rendering.busy);
    EXPECT_EQ(preview.shown, c.shown);
    EXPECT_EQ(preview.section.index, c.section);
  }
}

TEST_F(FormatterPreview, TheOptionsOfTheProgramApply) {
  // With ucase set to 1 the surname comes out as "Eriksson", where the other tests get "ERIKSSON".
  settings_.Update([](tSettings& s) { s.ucase = 1; });
  EXPECT_EQ(Preview(u"<FAM>", u"Sample passport").shown, u"Eriksson");
}

TEST_F(FormatterPreview, AFileNameIsBuiltAsAFileDeliveryBuildsIt) {
  // In file name mode <FILE_IND> renders as 0 here.
  EXPECT_EQ(
      Preview(u"out/<FAM>_<FILE_IND>.txt", u"Sample passport", u"", DataEditMode::kFileName).shown,
      u"out/ERIKSSON_0.txt");
}

TEST_F(FormatterPreview, TheFormattersMessagesAreCollectedNotShown) {
  test::RecordingDesktop programDesktop;
  // A recording desktop installed as the system desktop catches any message the formatter would
  // show itself; it is removed at once so later tests use none.
  platform::SetSystemDesktop(&programDesktop);
  // The stray "x#>" before the tag makes the formatter report a reading error.
  const TemplatePreview preview = Preview(u"x#><FAM>", u"Sample passport");
  platform::SetSystemDesktop(nullptr);
  EXPECT_THAT(preview.rendering.messages, ElementsAre(u"Tavlin: Error reading data"));
  EXPECT_THAT(programDesktop.messages(), IsEmpty());
}

TEST_F(FormatterPreview, NothingIsRenderedWhileADeliveryRuns) {
  deliveryRunning_ = true;
  const TemplatePreview preview = Preview(u"<FAM>", u"Sample passport");
  EXPECT_TRUE(preview.rendering.busy);
  EXPECT_EQ(preview.shown, u"");
}

TEST(FormatterPreviewWithoutComponent, SaysWhyTheTextIsEmpty) {
  // Built with false, the folder leaves the component unregistered, so rendering fails with the
  // system's code and gives no text.
  test::FormatterFolder unregistered(false);
  SettingsRecord settings;
  FormatterTemplateRenderer renderer(settings, [](const std::function<void()>& render) {
    render();
    return true;
  });
  const RenderedTemplate rendered =
      renderer.Render(SampleDocuments().front().document, kKindPassport, u"<FAM>", u"");
  EXPECT_EQ(rendered.text, u"");
  EXPECT_THAT(rendered.failure, ::testing::StartsWith("0x800401F3 (ProgID not registered)"));
}

}  // namespace
}  // namespace korvane
