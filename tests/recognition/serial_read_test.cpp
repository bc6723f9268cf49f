// The reading object: a message in, statuses and deliveries out.
#include "recognition/serial_read.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "config/status_code.hpp"
#include "platform/recording_keyboard.hpp"
#include "support/formatter_folder.hpp"
#include "support/settings_fixtures.hpp"

namespace korvane {
namespace {

// Two passport zone lines in one message, separated by CR.
const std::u16string kPassport =
    u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\rL898902C36UTO7408122F1204159ZE184226B<<<<<10";

// Records every status push in order and hands out in-memory settings, a desktop writing to stderr
// and the test's temporary working directory.
class Owner : public SerialReadOwner {
 public:
  explicit Owner(std::filesystem::path workdir) : workdir_(std::move(workdir)) {}
  void PushStatus(std::int32_t code, std::int32_t delay) override {
    statuses.push_back({code, delay});
  }
  SettingsRecord& Settings() override { return settings; }
  platform::Desktop& Desktop() override { return desktop; }
  std::filesystem::path Workdir() override { return workdir_; }

  std::vector<StatusPush> statuses;
  SettingsRecord settings;
  platform::StreamDesktop desktop{std::cerr};

 private:
  std::filesystem::path workdir_;
};

// Counts runs of the key player that begin while another is still going.
class OverlapKeyboard : public platform::RecordingKeyboard {
 public:
  // exchange returns the previous flag, so a run that starts while another is open counts as an
  // overlap; EndRun clears the flag.
  void BeginRun() override {
    if (running_.exchange(true)) ++overlaps;
    ++runs;
  }
  void EndRun() override { running_ = false; }
  // Yields instead of waiting, which keeps the forty runs quick while still letting the other
  // thread interleave.
  void Pause(std::int32_t) override { std::this_thread::yield(); }
  std::atomic<int> overlaps{0};
  std::atomic<int> runs{0};

 private:
  std::atomic<bool> running_{false};
};

class SerialReadTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the formatter folder and temporary directory exist
  // before the owner takes the path. The reading object is wired to the owner here, before any
  // test reads.
  SerialReadTest() : owner_(workdir_.path()), reading_(keyboard_, window_) {
    reading_.SetMainWnd(&owner_);
  }

  // Each pair is a tab's template and its save mode; every tab shares the one file name template.
  void SetTabs(std::vector<std::pair<std::u16string, std::int32_t>> tabs, std::u16string filename) {
    std::vector<Tab> list;
    for (auto& [data, savefile] : tabs)
      list.push_back(test::MakeTab(data, savefile, filename));
    owner_.settings.Store(test::SettingsWithTabs(list));
  }

  // Feeds a message straight into the reading object and processes it on this thread.
  void Read(std::u16string message) {
    reading_.m_message = std::move(message);
    reading_.ProcessMessage();
  }

  std::string File(const std::string& name) { return test::ReadFileBytes(workdir_ / name); }

  test::FormatterFolder component_;
  test::TempDir workdir_;
  Owner owner_;
  OverlapKeyboard keyboard_;
  platform::FixedForegroundWindow window_{u""};
  Serial_read reading_;
};

TEST_F(SerialReadTest, AGoodReadIsReportedAndDeliveredThroughEveryTab) {
  SetTabs({{u"<FAM>{ENTER}", kSaveToFile}, {u"<NAME1>{ENTER}", kSaveAlways}}, u"<FAM>.txt");
  Read(kPassport);
  EXPECT_EQ(owner_.statuses, (std::vector<StatusPush>{{9, 0}}));
  EXPECT_EQ(reading_.m_docKind, kKindPassport);
  EXPECT_EQ(File("ERIKSSON.txt"), "ERIKSSON\r\nANNA\r\n");  // both tabs name the same file
}

TEST_F(SerialReadTest, AFailedReadIsNotDeliveredButAHotKeyDeliversItsLines) {
  SetTabs({{u"[<FAM>|<NAT>]", kSaveToFile}}, u"out.txt");
  Read(u"*" + kPassport);
  EXPECT_EQ(owner_.statuses, (std::vector<StatusPush>{{3, 3000}, {0, 0}}));
  EXPECT_FALSE(std::filesystem::exists(workdir_ / "out.txt"));
  EXPECT_EQ(reading_.m_document.line1, u"*P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");

  // DeliverActiveTab delivers the tab set as pending in settings, and pendingtab returns to -1
  // afterwards, as the last expectation checks.
  owner_.settings.Update([](tSettings& s) { s.SetPendingTab(0); });
  reading_.DeliverActiveTab();
  EXPECT_EQ(File("out.txt"), "[|]");  // the failed read's lines, which name nothing
  EXPECT_EQ(owner_.settings.Copy().pendingtab(), -1);
}

TEST_F(SerialReadTest, TheKindCarriesOverAndResetKeepsItAndTheFileIndex) {
  SetTabs({{u"x", kProduceTextOnly}}, u"");
  Read(kPassport);
  Read(u"V<UTO\rX");  // a visa names no kind: the passport's stays
  EXPECT_EQ(reading_.m_docKind, kKindPassport);
  reading_.m_indices = {5, 6, 7};
  reading_.Reset();
  EXPECT_EQ(reading_.m_docKind, kKindPassport);
  EXPECT_EQ(reading_.m_indices, (FileIndices{5, 0, 0}));
  EXPECT_EQ(reading_.m_version, u"2.1.6.5");
  EXPECT_EQ(reading_.m_document, DocumentRecord());
}

// The image of a read is named with its own index; with nothing recorded to
// rename, nothing is renamed and nothing is reported.
TEST_F(SerialReadTest, ImageNamesAdvanceTheirOwnIndex) {
  SetTabs({{u"x", kProduceTextOnly}}, u"");
  owner_.settings.Update([](tSettings& s) {
    s.imgsave = 1;
    s.imgsavepath = u"img_<FILE_IND>.jpg";
  });
  Read(kPassport);
  // One read with image saving on advances jpegind to 1, both in memory and in the index file of
  // the working directory.
  EXPECT_EQ(reading_.m_indices.jpegind, 1);
  EXPECT_EQ(ReadIndexFile(workdir_.path()).jpegind, 1);
  EXPECT_EQ(reading_.m_lastImage, u"");
}

TEST_F(SerialReadTest, AHotKeyAndAReadNeverDeliverAtTheSameTime) {
  SetTabs({{u"<FAM>{TAB}<NAME1>", kTypeIntoWindow}}, u"");
  // Twenty hot-key deliveries race twenty reads on the main thread. Each makes one keyboard run,
  // so 40 runs with no overlap show that the two kinds of delivery are serialized.
  std::thread hotKeys([this] {
    for (int i = 0; i < 20; ++i)
      reading_.DeliverActiveTab();
  });
  for (int i = 0; i < 20; ++i)
    Read(kPassport);
  hotKeys.join();
  EXPECT_EQ(keyboard_.runs, 40);
  EXPECT_EQ(keyboard_.overlaps, 0);
}

}  // namespace
}  // namespace korvane
