// End to end: reader-sim plays a document reader on a pseudo-terminal,
// korvane-cli listen reads it, checks the documents and delivers them
// through a program folder's tabs.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/formatter_folder.hpp"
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

TEST(ListenCommand, BadUsage) {
  const auto result = test::RunProcess(test::BuiltProgram("korvane-cli"), {"listen", "extra"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.err.rfind("usage: korvane-cli listen", 0), 0u);
}

}  // namespace
}  // namespace korvane
