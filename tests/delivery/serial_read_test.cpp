// The reading object: a message in, statuses and deliveries out.
#include "delivery/serial_read.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "device/reader_link.hpp"
#include "device/status_code.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/text.hpp"
#include "platform/posix/pseudo_terminal.hpp"
#include "support/formatter_folder.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"
#include "support/settings_fixtures.hpp"

namespace korvane {

void PrintTo(const StatusPush& status, std::ostream* out) {
  *out << "{" << status.code << ", " << status.delay << "}";
}

namespace {

const std::u16string kPassport =
    u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\rL898902C36UTO7408122F1204159ZE184226B<<<<<10";

class Owner : public SerialReadOwner {
 public:
  explicit Owner(std::filesystem::path workdir) : workdir_(std::move(workdir)) {}
  void PushStatus(std::int32_t code, std::int32_t delay) override {
    statuses.push_back({code, delay});
  }
  SettingsRecord& Settings() override { return settings; }
  platform::Desktop& Desktop() override { return *desktop; }
  std::filesystem::path Workdir() override { return workdir_; }

  std::vector<StatusPush> statuses;
  SettingsRecord settings;
  platform::StreamDesktop streamDesktop{std::cerr};
  platform::Desktop* desktop = &streamDesktop;

 private:
  std::filesystem::path workdir_;
};

// Counts runs of the key player that begin while another is still going.
class OverlapKeyboard : public platform::RecordingKeyboard {
 public:
  void BeginRun() override {
    if (running_.exchange(true)) ++overlaps;
    ++runs;
  }
  void EndRun() override { running_ = false; }
  void Pause(std::int32_t) override { std::this_thread::yield(); }
  std::atomic<int> overlaps{0};
  std::atomic<int> runs{0};

 private:
  std::atomic<bool> running_{false};
};

class SerialReadTest : public ::testing::Test {
 protected:
  SerialReadTest() : owner_(workdir_.path()), reading_(keyboard_, window_) {
    reading_.SetMainWnd(&owner_);
  }

  void SetTabs(std::vector<std::pair<std::u16string, std::int32_t>> tabs, std::u16string filename) {
    std::vector<Tab> list;
    for (auto& [data, savefile] : tabs)
      list.push_back(test::MakeTab(data, savefile, filename));
    owner_.settings.Store(test::SettingsWithTabs(list));
  }

  void Read(std::u16string_view message) { reading_.ProcessMessage(message); }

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

// What the operator is told, and whether the read goes on to the tabs.
TEST_F(SerialReadTest, EachReadReportsItsOutcome) {
  SetTabs({{u"<FAM>", kProduceTextOnly}}, u"");
  int deliveries = 0;
  reading_.m_onDelivery = [&deliveries](const Delivery&) { ++deliveries; };
  struct Case {
    const char* what;
    std::u16string message;
    std::vector<StatusPush> statuses;
    bool delivered;
  };
  const std::vector<StatusPush> ready = {{9, 0}};
  const std::vector<StatusPush> readingError = {{3, 3000}, {0, 0}};
  const Case cases[] = {
      {"a good read", kPassport, ready, true},
      {"defects are reported and delivered", u"P<UTO\rL898", readingError, true},
      {"a failed read", u"*" + kPassport, readingError, false},
      {"no line at all", u"\r\n\x01", readingError, false},
  };
  for (const Case& c : cases) {
    owner_.statuses.clear();
    deliveries = 0;
    Read(c.message);
    EXPECT_EQ(owner_.statuses, c.statuses) << c.what;
    EXPECT_EQ(deliveries, c.delivered ? 1 : 0) << c.what;
  }
}

TEST_F(SerialReadTest, AFailedReadIsNotDeliveredButAHotKeyDeliversItsLines) {
  SetTabs({{u"[<FAM>|<NAT>]", kSaveToFile}}, u"out.txt");
  Read(u"*" + kPassport);
  EXPECT_EQ(owner_.statuses, (std::vector<StatusPush>{{3, 3000}, {0, 0}}));
  EXPECT_FALSE(std::filesystem::exists(workdir_ / "out.txt"));
  EXPECT_EQ(reading_.m_document.line1, u"*P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");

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

// A program folder that cannot take CurrentInd.ini (here a folder stands
// in its name): the operator hears of it once, not once per read, and the
// numbers go on in memory, so no read of this run writes over another's file.
TEST_F(SerialReadTest, AnIndexThatCannotBeSavedIsReportedOnceAndNumbersGoOn) {
  std::filesystem::create_directories(workdir_ / "CurrentInd.ini" / "x");
  Tab tab = test::MakeTab(u"<FAM>", kSaveAlways, u"g_<FILE_IND>.txt");
  tab.savefilemode = 1;
  owner_.settings.Store(test::SettingsWithTabs({tab}));
  test::RecordingDesktop desktop;
  owner_.desktop = &desktop;
  test::RecordingLog log;
  Read(kPassport);
  Read(u"P<UTODOE<<JOHN");
  Read(u"P<UTOROE<<JANE");
  EXPECT_EQ(File("g_0.txt"), "ERIKSSON");
  EXPECT_EQ(File("g_1.txt"), "DOE");
  EXPECT_EQ(File("g_2.txt"), "ROE");
  EXPECT_EQ(reading_.m_indices.savefileind, 3);
  const std::string index = (workdir_ / "CurrentInd.ini").string();
  EXPECT_EQ(desktop.messages(), std::vector<std::string>{"File Save Error: The file \"" + index +
                                                         "\" can Not be saved!"});
  ASSERT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_NE(log.lines()[0].find("error: cannot save " + index + ": "), std::string::npos)
      << log.lines()[0];

  // Once it can be saved again, a new failure is reported again.
  std::filesystem::remove_all(workdir_ / "CurrentInd.ini");
  Read(kPassport);
  EXPECT_EQ(ReadIndexFile(workdir_.path()).savefileind, 4);
  std::filesystem::remove(workdir_ / "CurrentInd.ini");
  std::filesystem::create_directories(workdir_ / "CurrentInd.ini" / "x");
  Read(kPassport);
  EXPECT_EQ(desktop.messages().size(), 2u);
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
  EXPECT_EQ(reading_.m_indices.jpegind, 1);
  EXPECT_EQ(ReadIndexFile(workdir_.path()).jpegind, 1);
  EXPECT_EQ(reading_.m_lastImage, u"");
}

// A recorded image takes the name built for it, in the program folder. The
// rename is given both names one byte per character: Bulgarian letters stay,
// and an "é" of the folder becomes the code page's "й".
TEST_F(SerialReadTest, ARecordedImageIsRenamedWithSingleByteNames) {
  SetTabs({{u"x", kProduceTextOnly}}, u"");
  owner_.settings.Update([](tSettings& s) {
    s.imgsave = 1;
    s.imgsavepath = u"Café/снимка_<FILE_IND>.jpg";
  });
  const std::filesystem::path folder = workdir_ / std::filesystem::path(u"Cafй");
  std::filesystem::create_directory(folder);
  test::WriteFileBytes(workdir_ / "scan.jpg", "JPEG");
  reading_.m_pendingImage = (workdir_ / "scan.jpg").u16string();
  reading_.m_indices.jpegind = 4;
  Read(kPassport);
  const std::filesystem::path renamed = folder / std::filesystem::path(u"снимка_4.jpg");
  EXPECT_EQ(test::ReadFileBytes(renamed), "JPEG");
  EXPECT_FALSE(std::filesystem::exists(workdir_ / "scan.jpg"));
  EXPECT_EQ(reading_.m_lastImage, renamed.u16string());
  EXPECT_EQ(reading_.m_indices.jpegind, 5);
}

// The reader's thread assembles each message in the link while the
// user-interface thread resets the reading object: no message is cut or
// lost, and the two threads never touch the same data unguarded.
TEST_F(SerialReadTest, AResetWhileTheLinkReadsLosesNoMessage) {
  SetTabs({{u"<FAM>", kProduceTextOnly}}, u"");
  std::mutex mutex;
  std::condition_variable delivered;
  std::vector<std::u16string> texts;
  reading_.m_onDelivery = [&](const Delivery& d) {
    {
      std::lock_guard lock(mutex);
      texts.push_back(d.text);
    }
    delivered.notify_all();
  };
  platform::PseudoTerminal terminal;
  std::string error;
  ASSERT_TRUE(terminal.Open(error)) << error;
  ReaderPort port(*owner_.desktop);
  ReaderLink link(
      port, [this](std::u16string_view message) { reading_.ProcessMessage(message); },
      {[](std::int32_t, std::int32_t) {}, [&terminal] { return terminal.DevicePath(); }});
  link.ConnectReader();
  ASSERT_TRUE(terminal.WaitUntilRaw(std::chrono::seconds(5)));

  constexpr size_t kReads = 30;
  const std::string frame = "\x02" + platform::Utf16ToUtf8(kPassport) + "\x03";
  std::thread reader([&] {
    for (size_t i = 0; i < kReads; ++i) {
      // Each frame in two pieces, a little apart, so that a message is
      // often half assembled while the resets come.
      terminal.Write(frame.substr(0, 30));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      terminal.Write(frame.substr(30));
    }
  });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (bool done = false; !done && std::chrono::steady_clock::now() < giveUp;) {
    reading_.Reset();
    std::unique_lock lock(mutex);
    done = delivered.wait_for(lock, std::chrono::microseconds(200),
                              [&] { return texts.size() >= kReads; });
  }
  reader.join();
  link.Stop();
  EXPECT_EQ(texts, std::vector<std::u16string>(kReads, u"ERIKSSON"));
  EXPECT_EQ(owner_.statuses, std::vector<StatusPush>(kReads, StatusPush{kStatusReadOk, 0}));
}

TEST_F(SerialReadTest, AHotKeyAndAReadNeverDeliverAtTheSameTime) {
  SetTabs({{u"<FAM>{TAB}<NAME1>", kTypeIntoWindow}}, u"");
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

// Holds the first run of the key player until it is let go.
class HeldKeyboard : public platform::RecordingKeyboard {
 public:
  void BeginRun() override {
    std::unique_lock lock(mutex_);
    running_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  void WaitUntilRunning() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return running_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool running_ = false;
  bool released_ = false;
};

TEST_F(SerialReadTest, TheEditorNeverWaitsForADeliveryAndSeesTheDocumentAtOnce) {
  HeldKeyboard keyboard;
  Serial_read reading(keyboard, window_);
  reading.SetMainWnd(&owner_);
  SetTabs({{u"<FAM>", kTypeIntoWindow}}, u"");
  EXPECT_EQ(reading.LastDocument().second, kKindNone);

  std::thread reader([&] { reading.ProcessMessage(kPassport); });
  keyboard.WaitUntilRunning();
  bool ran = false;
  EXPECT_FALSE(reading.TryBetweenDeliveries([&] { ran = true; }));
  EXPECT_FALSE(ran);
  const auto [document, kind] = reading.LastDocument();
  EXPECT_EQ(kind, kKindPassport);
  EXPECT_EQ(document.line1, u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");
  keyboard.Release();
  reader.join();

  EXPECT_TRUE(reading.TryBetweenDeliveries([&] { ran = true; }));
  EXPECT_TRUE(ran);
  reading.Reset();
  EXPECT_EQ(reading.LastDocument().first, DocumentRecord{});
}

// A delivery on the user-interface thread may wait in a message box whose
// event loop runs the editor's preview on the same thread: busy, not a
// second lock of the delivery's mutex by its holder.
class ReenteringKeyboard : public platform::RecordingKeyboard {
 public:
  std::function<void()> duringRun;
  void BeginRun() override {
    platform::RecordingKeyboard::BeginRun();
    if (duringRun) duringRun();
  }
};

TEST_F(SerialReadTest, TheEditorOnTheDeliveringThreadIsToldItIsBusy) {
  ReenteringKeyboard keyboard;
  Serial_read reading(keyboard, window_);
  reading.SetMainWnd(&owner_);
  SetTabs({{u"<FAM>", kTypeIntoWindow}}, u"");
  reading.ProcessMessage(kPassport);
  std::optional<bool> between;
  keyboard.duringRun = [&] { between = reading.TryBetweenDeliveries([] {}); };
  reading.DeliverActiveTab();
  ASSERT_TRUE(between.has_value());
  EXPECT_FALSE(*between);
  keyboard.duringRun = nullptr;
  EXPECT_TRUE(reading.TryBetweenDeliveries([] {}));
}

}  // namespace
}  // namespace korvane
