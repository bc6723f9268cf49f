// End to end: reader-sim plays a document reader on a pseudo-terminal,
// korvane-cli listen reads it, checks the documents and delivers them
// through a program folder's tabs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "config/settings_file.hpp"
#include "platform/posix/pseudo_terminal.hpp"
#include "support/fake_usb.hpp"
#include "support/formatter_folder.hpp"
#include "support/port_name.hpp"
#include "support/process.hpp"
#include "support/settings_fixtures.hpp"

namespace korvane {
namespace {

using namespace std::chrono_literals;

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Polls `path` until `ready` holds for its text, or 10 s.
std::string WaitForFile(const std::filesystem::path& path,
                        const std::function<bool(const std::string&)>& ready) {
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    text = test::ReadFileBytes(path);
    if (ready(text)) break;
    std::this_thread::sleep_for(10ms);
  }
  return text;
}

// Plays the documents through reader-sim (started with `readerOptions`) to
// korvane-cli listen on `workdir`, started through `launcher` when one is
// given; interrupts listen once it has printed `deliveries` deliveries and
// returns its lines.
std::vector<nlohmann::json> Listen(const test::TempDir& dir, const std::filesystem::path& workdir,
                                   std::vector<std::string> readerOptions,
                                   const std::vector<std::string>& documents, size_t deliveries,
                                   std::vector<std::string> launcher = {}) {
  for (size_t i = 0; i < documents.size(); ++i) {
    const auto name = dir / (std::to_string(i + 1) + ".txt");
    test::WriteFileBytes(name, documents[i]);
    readerOptions.push_back(name.string());
  }
  test::ChildProcess reader(test::BuiltProgram("reader-sim"), readerOptions,
                            (dir / "reader.out").string());
  const std::string device = WaitForFile(
      dir / "reader.out", [](const std::string& t) { return t.find('\n') != std::string::npos; });
  EXPECT_FALSE(device.empty());

  launcher.insert(launcher.end(),
                  {test::BuiltProgram("korvane-cli"), "listen", "--workdir", workdir.string(),
                   "--port", device.substr(0, device.find('\n'))});
  const std::string program = launcher.front();
  launcher.erase(launcher.begin());
  test::ChildProcess listen(program, launcher, (dir / "listen.out").string());
  EXPECT_EQ(reader.Wait(), 0) << "the reader could send every document";
  WaitForFile(dir / "listen.out", [deliveries](const std::string& t) {
    size_t printed = 0;
    for (size_t at = 0; (at = t.find("\"delivery\"", at)) != std::string::npos; ++at)
      ++printed;
    return printed >= deliveries;
  });
  listen.Signal(SIGINT);
  EXPECT_EQ(listen.Wait(), 0);
  return JsonLines(test::ReadFileBytes(dir / "listen.out"));
}

TEST(ListenCommand, ReadsChecksAndDeliversWhatTheReaderSends) {
  test::FormatterFolder component;
  test::TempDir dir;
  const auto workdir = dir / "program";
  ASSERT_TRUE(test::WriteProgramFolder(
      workdir,
      {test::MakeTab(u"<FAM>{TAB}<NAME1>{ENTER}", kSaveToFile, u"guests.txt"),
       test::MakeTab(u"<BGFAM> <DOB dd.mm.yyyy>{ENTER}", kSaveAlways, u"log_<FILE_IND>.txt")}));

  const auto lines = Listen(
      dir, workdir, {"--pause", "100", "--chunk", "7", "--chunk-pause", "2", "--linger", "200"},
      {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\n"
       "L898902C36UTO7408122F1204159ZE184226B<<<<<10\n",
       "*\n",
       "IDBGR6401234569<<<<<<<<<<<<<<<\n9204122F3102282BGR9204125678<4\n"
       "IVANOVA<<MARIA<<<<<<<<<<<<<<<<\n"},
      4);

  std::vector<int> statuses;
  std::vector<nlohmann::json> deliveries;
  for (const auto& line : lines) {
    if (line.contains("status")) statuses.push_back(line["status"]);
    if (line.contains("delivery")) deliveries.push_back(line["delivery"]);
  }
  // Ready at start and when the port opens, then each document's outcome.
  EXPECT_EQ(statuses, (std::vector<int>{0, 0, 9, 3, 0, 9}));
  ASSERT_EQ(deliveries.size(), 4u);
  EXPECT_EQ(deliveries[0]["path"], (workdir / "guests.txt").string());
  EXPECT_EQ(deliveries[1]["path"], (workdir / "log_0.txt").string());
  EXPECT_EQ(deliveries[3]["path"], (workdir / "log_1.txt").string());
  EXPECT_EQ(test::ReadFileBytes(workdir / "guests.txt"), "ERIKSSON\tANNA\r\nIVANOVA\tMARIA\r\n");
  EXPECT_EQ(test::ReadFileBytes(workdir / "log_0.txt"), "ЕРИКСОН 12.08.1974\r\n");
  EXPECT_EQ(test::ReadFileBytes(workdir / "log_1.txt"), "ИВАНОВА 12.04.1992\r\n");
  EXPECT_NE(test::ReadFileBytes(workdir / "CurrentInd.ini").find("<savefileind>2</savefileind>"),
            std::string::npos);
}

// A full disk (a file-size limit stands in for it) fails one tab's
// append: the file stays as it was, the delivery says so, and listening goes
// on with the other tab and the next document.
TEST(ListenCommand, AFailedWriteIsReportedAndListeningGoesOn) {
  test::FormatterFolder component;
  test::TempDir dir;
  const auto workdir = dir / "program";
  ASSERT_TRUE(test::WriteProgramFolder(
      workdir, {test::MakeTab(u"<FAM>{ENTER}", kSaveToFile, u"guests.txt"),
                test::MakeTab(u"<FAM>{ENTER}", kSaveAlways, u"log_<FILE_IND>.txt")}));
  const std::string full(3000, 'g');  // the limit leaves no room for more
  test::WriteFileBytes(workdir / "guests.txt", full);

  std::vector<nlohmann::json> deliveries;
  for (const auto& line : Listen(dir, workdir, {"--pause", "50", "--linger", "200"},
                                 {"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\n"
                                  "L898902C36UTO7408122F1204159ZE184226B<<<<<10\n",
                                  "IDBGR6401234569<<<<<<<<<<<<<<<\n9204122F3102282BGR9204125678<4\n"
                                  "IVANOVA<<MARIA<<<<<<<<<<<<<<<<\n"},
                                 4, {test::BuiltProgram("file-size-limit"), "3000"})) {
    if (line.contains("delivery")) deliveries.push_back(line["delivery"]);
  }
  ASSERT_EQ(deliveries.size(), 4u);
  for (size_t i = 0; i < deliveries.size(); ++i)
    EXPECT_EQ(deliveries[i]["written"], i % 2 == 1) << deliveries[i];
  EXPECT_EQ(test::ReadFileBytes(workdir / "guests.txt"), full);
  EXPECT_EQ(test::ReadFileBytes(workdir / "log_0.txt"), "ERIKSSON\r\n");
  EXPECT_EQ(test::ReadFileBytes(workdir / "log_1.txt"), "IVANOVA\r\n");
}

std::string Frame(const std::string& line1, const std::string& line2) {
  return "\x02" + line1 + "\r" + line2 + "\x03";
}

const std::string kEriksson = Frame("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                                    "L898902C36UTO7408122F1204159ZE184226B<<<<<10");
const std::string kIvanova =
    Frame("IDBGR6401234569<<<<<<<<<<<<<<<",
          "9204122F3102282BGR9204125678<4\rIVANOVA<<MARIA<<<<<<<<<<<<<<<<");
const std::string kSmith = Frame("P<UTOSMITH<<JOHN<<<<<<<<<<<<<<<<<<<<<<<<<<<<",
                                 "L898902C36UTO7408122F1204159ZE184226B<<<<<10");

// A delivery that takes as long as the test wants: the file is a fifo, and
// its writer waits in open() until the test opens it for reading.
class SlowFile {
 public:
  explicit SlowFile(std::filesystem::path path) : path_(std::move(path)) {
    EXPECT_EQ(mkfifo(path_.c_str(), 0644), 0);
  }
  // A test that ends early still lets the writer go.
  ~SlowFile() { ReleaseAndRead(); }
  SlowFile(const SlowFile&) = delete;
  SlowFile& operator=(const SlowFile&) = delete;

  // Lets the writer go and returns what it wrote, once it has closed the
  // file (or after 10 s).
  std::string ReleaseAndRead() {
    if (released_) return text_;
    released_ = true;
    // Not blocking: the writer may come now or later.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    char buffer[256];
    for (int i = 0; fd >= 0 && i < 1000; ++i) {
      pollfd ready{fd, POLLIN, 0};
      poll(&ready, 1, 10);
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) text_.append(buffer, static_cast<size_t>(n));
      if (n == 0 && !text_.empty()) break;  // written and closed
    }
    if (fd >= 0) close(fd);
    return text_;
  }

 private:
  std::filesystem::path path_;
  bool released_ = false;
  std::string text_;
};

// A program folder whose documents are delivered by tab 0 into guests.txt
// and by a save-always tab into a file named after the family name; the
// folder's files are rendered by the formatter of the build.
class ListenStop : public ::testing::Test {
 protected:
  ListenStop() {
    std::filesystem::create_directories(workdir_);
    SaveSettings file;
    file.SetPath(workdir_ / "Settings.dat");
    file.SetSettings(test::SettingsWithTabs(
        {test::MakeTab(u"<FAM>{TAB}<NAME1>{ENTER}", kSaveToFile, u"guests.txt"),
         test::MakeTab(u"<FAM> <DOB dd.mm.yyyy>{ENTER}", kSaveAlways, u"<FAM>.txt"),
         test::MakeTab(u"<FAM>{ENTER}", kSaveAlways, u"log.txt")}));
    EXPECT_TRUE(file.Write());
    std::string error;
    EXPECT_TRUE(reader_.Open(error)) << error;
  }

  std::vector<std::string> ListenArgs() {
    return {"listen", "--verbose", "--workdir", workdir_.string(), "--port", reader_.DevicePath()};
  }

  test::FormatterFolder component_;
  test::TempDir dir_;
  std::filesystem::path workdir_ = dir_ / "program";
  platform::PseudoTerminal reader_;
};

// An interrupt while a document is being delivered: that document is
// finished, and what the reader had sent meanwhile is read and delivered
// before the program ends; a frame the reader never ended is reported.
TEST_F(ListenStop, AnInterruptLosesNothingTheReaderSent) {
  test::ChildProcess listen(test::BuiltProgram("korvane-cli"), ListenArgs(),
                            test::ChildStreams{.out = (dir_ / "listen.out").string(),
                                               .err = (dir_ / "listen.err").string(),
                                               .outFd = -1});
  // After the program, so that it lets the program go first should the
  // test end early.
  SlowFile slow(workdir_ / "ERIKSSON.txt");
  ASSERT_TRUE(reader_.WaitUntilRaw(std::chrono::seconds(10)));
  reader_.Write(kEriksson);
  // The first tab has written its file: the second one waits on the fifo.
  WaitForFile(dir_ / "listen.out",
              [](const std::string& t) { return t.find("guests.txt") != std::string::npos; });
  // A failed read among them leaves a status held back by its delay.
  reader_.Write(kIvanova + kSmith + "\x02*\x03" + "\x02P<UTOBROKEN<<");
  listen.Signal(SIGTERM);
  const std::string stopping = WaitForFile(dir_ / "listen.err", [](const std::string& t) {
    return t.find("stops once what the reader has sent is delivered") != std::string::npos;
  });
  EXPECT_NE(stopping.find("stops once"), std::string::npos) << stopping;
  EXPECT_EQ(slow.ReleaseAndRead(), "ERIKSSON 12.08.1974\r\n");
  EXPECT_EQ(listen.Wait(), 0);

  EXPECT_EQ(test::ReadFileBytes(workdir_ / "guests.txt"),
            "ERIKSSON\tANNA\r\nIVANOVA\tMARIA\r\nSMITH\tJOHN\r\n");
  EXPECT_EQ(test::ReadFileBytes(workdir_ / "log.txt"), "ERIKSSON\r\nIVANOVA\r\nSMITH\r\n");
  std::vector<int> statuses;
  size_t deliveries = 0;
  for (const auto& line : JsonLines(test::ReadFileBytes(dir_ / "listen.out"))) {
    if (line.contains("status")) statuses.push_back(line["status"]);
    if (line.contains("delivery")) ++deliveries;
  }
  EXPECT_EQ(deliveries, 9u);
  EXPECT_EQ(statuses, (std::vector<int>{0, 0, 9, 9, 9, 3, 0}));
  const std::string err = test::ReadFileBytes(dir_ / "listen.err");
  EXPECT_NE(err.find("korvane-cli listen: the reader began a message and never ended it (no ETX); "
                     "it is not delivered: \"P<UTOBROKEN<<\""),
            std::string::npos)
      << err;
}

// Reads `fd` until `done` holds for what came (or 10 s, or its end).
std::string ReadPipeUntil(int fd, const std::function<bool(const std::string&)>& done) {
  std::string text;
  char buffer[4096];
  for (int i = 0; i < 1000 && !done(text); ++i) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 10) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// `korvane-cli listen | head`: once head has gone, the document being
// delivered still gets all its files, and so does what the reader had sent;
// then the program ends as a pipeline's writer should, without a signal.
TEST_F(ListenStop, AClosedOutputEndsTheProgramBetweenDocuments) {
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  test::ChildProcess listen(
      test::BuiltProgram("korvane-cli"), ListenArgs(),
      test::ChildStreams{.out = "", .err = (dir_ / "listen.err").string(), .outFd = out[1]});
  // After the program, so that it lets the program go first should the
  // test end early.
  SlowFile slow(workdir_ / "ERIKSSON.txt");
  close(out[1]);
  ASSERT_TRUE(reader_.WaitUntilRaw(std::chrono::seconds(10)));
  reader_.Write(kEriksson);
  const std::string head = ReadPipeUntil(
      out[0], [](const std::string& t) { return t.find("guests.txt") != std::string::npos; });
  ASSERT_NE(head.find("guests.txt"), std::string::npos) << head;
  reader_.Write(kIvanova);
  close(out[0]);
  EXPECT_EQ(slow.ReleaseAndRead(), "ERIKSSON 12.08.1974\r\n");
  EXPECT_EQ(listen.Wait(), 0);
  EXPECT_EQ(test::ReadFileBytes(workdir_ / "log.txt"), "ERIKSSON\r\nIVANOVA\r\n");
  EXPECT_EQ(test::ReadFileBytes(workdir_ / "guests.txt"), "ERIKSSON\tANNA\r\nIVANOVA\tMARIA\r\n");
  EXPECT_NE(test::ReadFileBytes(dir_ / "listen.err").find("standard output cannot be written"),
            std::string::npos);
}

// Output that fails for another reason than a reader gone is a failure.
TEST_F(ListenStop, AnOutputThatCannotBeWrittenIsAFailure) {
  test::ChildProcess listen(
      test::BuiltProgram("korvane-cli"), ListenArgs(),
      test::ChildStreams{.out = "/dev/full", .err = (dir_ / "listen.err").string(), .outFd = -1});
  EXPECT_EQ(listen.Wait(), 1);
  EXPECT_NE(test::ReadFileBytes(dir_ / "listen.err")
                .find("korvane-cli listen: cannot write the output: No space left on device"),
            std::string::npos);
}

// The lines a running listen has printed, complete ones only.
std::vector<nlohmann::json> PrintedLines(const std::filesystem::path& output) {
  const std::string text = test::ReadFileBytes(output);
  return JsonLines(text.substr(0, text.rfind('\n') + 1));
}

// Polls listen's output until `ready` holds for its lines, or 10 s.
std::vector<nlohmann::json> WaitForLines(
    const std::filesystem::path& output,
    const std::function<bool(const std::vector<nlohmann::json>&)>& ready) {
  std::vector<nlohmann::json> lines;
  for (int i = 0; i < 1000; ++i) {
    lines = PrintedLines(output);
    if (ready(lines)) break;
    std::this_thread::sleep_for(10ms);
  }
  return lines;
}

std::vector<int> Statuses(const std::vector<nlohmann::json>& lines) {
  std::vector<int> statuses;
  for (const auto& line : lines)
    if (line.contains("status")) statuses.push_back(line["status"]);
  return statuses;
}

// A reader on USB that is unplugged (its port hangs up, its device node
// goes) and plugged back in on a new device under the same name: listen
// tells both, reconnects, and reads again. Each status line carries what the
// operator would see; each document is printed before its deliveries, and
// a read with defects shows as such, its "Reading error!" held 3 s.
TEST(ListenCommand, SurvivesAReaderUnpluggedAndPluggedBackIn) {
  test::FormatterFolder component;
  test::TempDir dir;
  const auto workdir = dir / "program";
  std::filesystem::create_directories(workdir);
  tSettings settings = test::SettingsWithTabs(
      {test::MakeTab(u"<FAM>{TAB}<NAME1>{ENTER}", kSaveToFile, u"guests.txt"),
       test::MakeTab(u"<FAM>{ENTER}", kSaveAlways, u"log.txt")});
  settings.showpopup = 2;
  SaveSettings file;
  file.SetPath(workdir / kSettingsFileName);
  file.SetSettings(settings);
  ASSERT_TRUE(file.Write());
  test::FakeUsb usb;
  usb.Device("1-1", "046d", "c52b", "");
  const auto reader = usb.Device("1-2", "0db5", "0120", "RDR42");
  platform::PseudoTerminal first;
  std::string error;
  ASSERT_TRUE(first.Open(error)) << error;
  test::PortName port(first.DevicePath());

  const auto out = dir / "listen.out";
  test::ChildProcess listen(
      test::BuiltProgram("korvane-cli"),
      {"listen", "--workdir", workdir.string(), "--port", port.path(), "--sysfs",
       usb.sysfs().string()},
      test::ChildStreams{.out = out.string(), .err = (dir / "listen.err").string(), .outFd = -1});
  const auto statusCount = [&out](size_t count) {
    return Statuses(
        WaitForLines(out, [count](const auto& lines) { return Statuses(lines).size() >= count; }));
  };
  // Ready at start and once the port is open; the first presence says so.
  const std::vector<int> start = statusCount(3);
  std::vector<int> sorted = start;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(sorted, (std::vector<int>{0, 0, 2}));

  first.Close();
  port.PointTo("");
  usb.Remove(reader);
  ASSERT_EQ(statusCount(4).size(), 4u);

  platform::PseudoTerminal second;
  ASSERT_TRUE(second.Open(error)) << error;
  port.PointTo(second.DevicePath());
  usb.Device("1-2", "0db5", "0120", "RDR42");
  // Connected, and Ready once the port is open again.
  ASSERT_EQ(statusCount(6).size(), 6u);
  ASSERT_TRUE(second.WaitUntilRaw(10s));
  const auto written = std::chrono::steady_clock::now();
  second.Write(Frame("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                     "L898902C36UTO7408123F1204159ZE184226B<<<<<10"));  // a wrong date check
  ASSERT_EQ(statusCount(7).size(), 7u);
  second.Write(kIvanova);
  ASSERT_EQ(statusCount(9).size(), 9u);
  const auto heldUntil = std::chrono::steady_clock::now();
  // Printed as the status bar shows them, not batched at the end.
  EXPECT_TRUE(listen.Running());
  listen.Signal(SIGINT);
  EXPECT_EQ(listen.Wait(), 0);
  EXPECT_GE(heldUntil - written, 3s) << "Reading error! is held for three seconds";

  const auto lines = PrintedLines(out);
  const std::vector<int> statuses = Statuses(lines);
  EXPECT_EQ(std::vector<int>(statuses.begin() + 3, statuses.end()),
            (std::vector<int>{1, 2, 0, 3, 0, 9}));
  struct Shown {
    int status;
    std::string text;
    int beeps;
    nlohmann::json popup;
  };
  const Shown shown[] = {
      {0, "Status: Ready", 0, nullptr},
      {1,
       "Status: Disconnected",
       2,
       {{"kind", "warning"}, {"text", "Device Disconnected!"}, {"ms", 4000}}},
      {2,
       "Status: Ready",
       1,
       {{"kind", "information"},
        {"text", "Device Connected! (" + port.path() + ")"},
        {"ms", 4000}}},
      {3,
       "Status: Reading error!",
       3,
       {{"kind", "error"}, {"text", "Reading error!"}, {"ms", 4000}}},
      {9, "Status: Ready", 1, nullptr},
  };
  for (const auto& line : lines) {
    if (!line.contains("status")) continue;
    const auto row = std::find_if(std::begin(shown), std::end(shown),
                                  [&](const Shown& s) { return s.status == line["status"]; });
    ASSERT_NE(row, std::end(shown)) << line;
    EXPECT_EQ(line["text"], row->text) << line;
    EXPECT_EQ(line["beeps"], row->beeps) << line;
    EXPECT_EQ(line.contains("popup") ? line["popup"] : nlohmann::json(), row->popup) << line;
  }

  // Each document, then its deliveries through both tabs.
  std::vector<std::string> order;
  std::vector<nlohmann::json> documents;
  for (const auto& line : lines) {
    if (line.contains("document")) {
      order.push_back("document");
      documents.push_back(line["document"]);
    }
    if (line.contains("delivery")) order.push_back(line["delivery"]["path"]);
  }
  const std::string guests = (workdir / "guests.txt").string();
  const std::string log = (workdir / "log.txt").string();
  EXPECT_EQ(order, (std::vector<std::string>{"document", guests, log, "document", guests, log}));
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[0], nlohmann::json::parse(R"({"kind": 2, "defects": 2, "deliver": true,
      "lines": ["P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                "L898902C36UTO7408123F1204159ZE184226B<<<<<10", ""],
      "statuses": [[3, 3000], [0, 0]]})"));
  EXPECT_EQ(documents[1]["kind"], 7);
  EXPECT_EQ(documents[1]["defects"], 0);
  EXPECT_EQ(test::ReadFileBytes(workdir / "guests.txt"), "ERIKSSON\tANNA\r\nIVANOVA\tMARIA\r\n");
}

TEST(ListenCommand, BadUsage) {
  const auto result = test::RunProcess(test::BuiltProgram("korvane-cli"), {"listen", "extra"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("\nusage: korvane-cli listen"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace korvane
