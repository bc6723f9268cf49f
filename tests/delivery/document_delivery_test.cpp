// Deliveries through tabs, with the real formatter component.
#include "delivery/document_delivery.hpp"

#include <gtest/gtest.h>

#include "platform/common/recording_keyboard.hpp"
#include "platform/common/text.hpp"
#include "support/formatter_folder.hpp"
#include "support/recording_desktop.hpp"
#include "support/settings_fixtures.hpp"

namespace korvane {
namespace {

// Wires real components together. The key player types into a recording keyboard, the recording
// desktop collects operator messages, output lands in a temporary work folder, and indices_
// carries the file counters from one delivery to the next. Members are built in declaration order,
// so the formatter folder exists before anything else.
class DocumentDelivery : public ::testing::Test {
 protected:
  // keyboard_ and window_ are declared before player_, so both are constructed when the player
  // receives them.
  DocumentDelivery() : player_(keyboard_, window_) {
    document_.line1 = u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<";
    document_.line2 = u"L898902C36UTO7408122F1204159ZE184226B<<<<<10";
  }

  // Each call replaces the whole settings, so a test can change its tabs between deliveries.
  void SetTabs(const std::vector<Tab>& tabs) { record_.Store(test::SettingsWithTabs(tabs)); }

  // Delivers as a read does: the active tab, then the save-always tabs.
  std::vector<Delivery> Deliver() {
    std::vector<Delivery> deliveries;
    // The context is new on each call, but the record, desktop, player and indices are the
    // fixture's own. Counters and the pending tab therefore carry over from one Deliver to the
    // next.
    DeliveryContext context(record_, desktop_, player_, indices_, workdir_.path());
    context.onDelivery = [&deliveries](const Delivery& d) { deliveries.push_back(d); };
    DeliverActiveTab(document_, kKindPassport, context);
    DeliverSaveAlwaysTabs(document_, kKindPassport, context);
    return deliveries;
  }

  std::string FileText(const std::string& name) { return test::ReadFileBytes(workdir_ / name); }

  test::FormatterFolder component_;
  test::TempDir workdir_;
  platform::RecordingKeyboard keyboard_;
  platform::FixedForegroundWindow window_{u""};
  KeyScriptPlayer player_;
  test::RecordingDesktop desktop_;
  SettingsRecord record_;
  FileIndices indices_;
  DocumentRecord document_;
};

TEST_F(DocumentDelivery, TheActiveTabTypesItsText) {
  SetTabs({test::MakeTab(u"<FAM>{TAB}<NAME1>", kTypeIntoWindow)});
  const auto deliveries = Deliver();
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].mode, "type");
  // <FAM> and <NAME1> are replaced from the document, while {TAB} passes into the key script as
  // written.
  EXPECT_EQ(deliveries[0].text, u"ERIKSSON{TAB}ANNA");
  EXPECT_EQ(player_.m_script, u"ERIKSSON{TAB}ANNA");
  EXPECT_EQ(keyboard_.events.size(), 3u * 13);  // 12 characters and Tab, each down, held, up
}

TEST_F(DocumentDelivery, ASaveAlwaysActiveTabWritesOnceAndTwoSaveAlwaysTabsTwoFiles) {
  // Tab 0 is active and save-always, so it must be written once, not by both passes. Tab 1 is only
  // typed and not active, so no key is pressed. Tab 2 is written by the save-always pass.
  SetTabs({test::MakeTab(u"<FAM>{ENTER}", kSaveAlways, u"a_<FILE_IND>.txt"),
           test::MakeTab(u"typed", kTypeIntoWindow),
           test::MakeTab(u"<NAME1>{ENTER}", kSaveAlways, u"b.txt")});
  Deliver();
  EXPECT_EQ(FileText("a_0.txt"), "ERIKSSON\r\n");
  EXPECT_EQ(FileText("b.txt"), "ANNA\r\n");
  EXPECT_TRUE(keyboard_.events.empty());
  // After one delivery the index is 1, so the second delivery names a_1.txt.
  EXPECT_EQ(indices_.savefileind, 1);
  EXPECT_EQ(ReadIndexFile(workdir_.path()).savefileind, 1);  // saved as it advanced
  Deliver();
  EXPECT_EQ(FileText("a_1.txt"), "ERIKSSON\r\n");
  EXPECT_EQ(FileText("b.txt"), "ANNA\r\nANNA\r\n");  // appended
}

TEST_F(DocumentDelivery, SaveToFileTextOnlyAndThePendingTab) {
  SetTabs({test::MakeTab(u"x", kTypeIntoWindow),
           test::MakeTab(u"<DOB dd.mm.yyyy>{TAB}Иван", kSaveToFile, u"f.txt"),
           test::MakeTab(u"<NAT>", kProduceTextOnly)});
  // The pending tab overrides the active tab for one delivery only.
  record_.Update([](tSettings& s) { s.SetPendingTab(1); });
  auto deliveries = Deliver();
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].mode, "file");
  // In a file, {TAB} becomes a tab character rather than a key. The date pattern rewrites the
  // birth date as day, month and four-digit year.
  EXPECT_EQ(FileText("f.txt"), "12.08.1974\t\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD");
  EXPECT_EQ(record_.Copy().pendingtab(), -1);  // one-shot

  record_.Update([](tSettings& s) { s.SetPendingTab(2); });
  deliveries = Deliver();
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].mode, "text");
  EXPECT_EQ(deliveries[0].text, u"UTO");
  // Text-only output comes back in the Delivery and presses no keys.
  EXPECT_TRUE(keyboard_.events.empty());
}

TEST_F(DocumentDelivery, ADryRunWritesNothing) {
  SetTabs({test::MakeTab(u"<FAM>", kSaveToFile, u"out_<FILE_IND>.txt")});
  DeliveryContext context(record_, desktop_, player_, indices_, workdir_.path());
  // With writeFiles false the delivery still formats, but neither the output file nor the index
  // file appears.
  context.writeFiles = false;
  DeliverActiveTab(document_, kKindPassport, context);
  EXPECT_FALSE(std::filesystem::exists(workdir_ / "out_0.txt"));
  EXPECT_FALSE(std::filesystem::exists(workdir_ / "CurrentInd.ini"));
}

// Options.ini is written once for each formatter call, so a component
// folder that cannot take it shows the operator one message per call, not
// one more for the delivery around it.
TEST_F(DocumentDelivery, AnUnwritableOptionsFileIsReportedOncePerFormatterCall) {
  // Options.ini's lock file planted as a link into a folder that does not
  // exist: the file cannot be written (as root too, which permissions would
  // not stop).
  std::filesystem::create_symlink(workdir_ / "missing" / "Options.ini.lock",
                                  component_.folder() / "Options.ini.lock");
  // A typed or text-only tab formats once. A file tab formats both its text and its file name, so
  // it counts two. An active save-always tab is handled only by the save-always pass, so it also
  // counts two, not four.
  struct Case {
    const char* what;
    Tab tab;
    size_t formatterCalls;
  };
  const Case cases[] = {
      {"typed", test::MakeTab(u"<FAM>", kTypeIntoWindow), 1},
      {"text only", test::MakeTab(u"<FAM>", kProduceTextOnly), 1},
      {"to a file: the text and the file name", test::MakeTab(u"<FAM>", kSaveToFile, u"a.txt"), 2},
      {"saved always: by the save-always pass alone",
       test::MakeTab(u"<FAM>", kSaveAlways, u"b.txt"), 2},
  };
  for (const Case& c : cases) {
    SetTabs({c.tab});
    // Messages pile up on the shared desktop across cases, so only those added after before are
    // counted.
    const size_t before = desktop_.messages().size();
    Deliver();
    const std::vector<std::string> messages = desktop_.messages();
    ASSERT_EQ(messages.size() - before, c.formatterCalls) << c.what;
    for (size_t i = before; i < messages.size(); ++i)
      EXPECT_EQ(messages[i], "File Open Error: The file \"Options.ini\" can Not be opened!");
  }
}

TEST_F(DocumentDelivery, WithoutTheComponentAnEmptyTextIsWritten) {
  // With the registry gone the formatter is unavailable. <FAM> expands to nothing, the name
  // becomes names/.txt and an empty file is written, without any message to the operator.
  std::filesystem::remove_all(component_.registry());
  SetTabs({test::MakeTab(u"<FAM>", kSaveToFile, u"names/<FAM>.txt")});
  std::filesystem::create_directories(workdir_ / "names");
  Deliver();
  EXPECT_EQ(FileText("names/.txt"), "");
  EXPECT_TRUE(std::filesystem::exists(workdir_ / "names" / ".txt"));
  EXPECT_TRUE(desktop_.messages().empty());
}

}  // namespace
}  // namespace korvane
