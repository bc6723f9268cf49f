// Two programs that render through one component folder at the same time,
// as two korvane-cli runs (or the desktop program and a script) do.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "output/options_file.hpp"
#include "platform/common/text.hpp"
#include "support/formatter_folder.hpp"
#include "support/process.hpp"
#include "support/recording_desktop.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

TEST(RunFormatter, TwoProcessesThroughOneFolderEachRenderTheirOwnTemplate) {
  test::FormatterFolder component;
  test::TempDir dir;
  // Of very different lengths, so that one written over the other in place
  // would show.
  const std::string filler(3000, 'a');
  struct Loop {
    std::string templateText;
    std::string expected;
  };
  const Loop loops[] = {
      {"first <FAM> " + filler, "first ERIKSSON " + filler},
      {"second <NAT>", "second UTO"},
  };
  std::vector<std::string> contents;
  for (const Loop& loop : loops)
    contents.push_back(OptionsFileContent(tSettings(), platform::Utf8ToUtf16(loop.templateText)));
  test::RecordingDesktop desktop;
  ASSERT_TRUE(WriteOptionsFile(tSettings(), platform::Utf8ToUtf16(loops[0].templateText),
                               component.folder(), desktop));

  std::atomic<int> running{2};
  std::vector<int> exitCodes(2, -1);
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i) {
    waiters.emplace_back([&, i] {
      test::ChildProcess loop(test::BuiltProgram("formatter-loop"),
                              {loops[i].templateText, loops[i].expected, "1500"},
                              (dir / ("loop" + std::to_string(i))).string());
      exitCodes[static_cast<size_t>(i)] = loop.Wait();
      --running;
    });
  }
  // Whoever reads the file while they write it sees one whole file or the
  // other, never a mixture.
  int reads = 0, torn = 0;
  std::string tornExample;
  while (running > 0) {
    const std::string now = test::ReadFileBytes(component.folder() / "Options.ini");
    ++reads;
    if (now != contents[0] && now != contents[1]) {
      if (torn++ == 0) tornExample = now.substr(0, 120);
    }
  }
  for (std::thread& waiter : waiters)
    waiter.join();

  EXPECT_EQ(torn, 0) << "of " << reads << " reads, e.g. " << tornExample;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(exitCodes[static_cast<size_t>(i)], 0)
        << loops[i].expected.substr(0, 20) << " got others' results:\n"
        << test::ReadFileBytes(dir / ("loop" + std::to_string(i))).substr(0, 2000);
  }
  EXPECT_TRUE(desktop.messages().empty());
}

}  // namespace
}  // namespace korvane
