// The send mode on a real X11 desktop: the clipboard outlives the process
// that set it, and a vehicle's data goes from korvane-cli invoke through
// the clipboard and a key sender into the window that has the focus.
// gtest first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "active_window.hpp"
#include "platform/common/clipboard.hpp"
#include "platform/common/text.hpp"
#include "support/formatter_folder.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "wait_until.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;

class SendMode : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') GTEST_SKIP() << "no X display (tools/test.sh starts one)";
  }
};

// Sets the clipboard from a child process that ends at once; whether it
// said it did.
bool SetFromAnEndedProcess(const std::u16string& text, std::string& error) {
  int pipes[2];
  if (pipe(pipes) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(pipes[0]);
    std::string why;
    const auto clipboard = platform::OpenClipboard(why);
    const bool set = clipboard != nullptr && clipboard->SetText(text, why);
    const std::string answer = set ? "" : why.empty() ? "failed" : why;
    if (!answer.empty() && write(pipes[1], answer.data(), answer.size()) < 0) _exit(2);
    _exit(set ? 0 : 1);
  }
  close(pipes[1]);
  char buffer[512];
  const ssize_t got = read(pipes[0], buffer, sizeof buffer);
  close(pipes[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got > 0) error.assign(buffer, static_cast<size_t>(got));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SendMode, TheClipboardKeepsItsTextAfterTheSetterHasEnded) {
  const std::u16string texts[] = {
      u"{HOME}+{END}{DEL}Иван Петров",
      u"Ø 😀 ñ",
      u"",
      // Larger than a request without the big-requests extension.
      std::u16string(300'000, u'ж'),
  };
  for (const std::u16string& text : texts) {
    std::string error;
    ASSERT_TRUE(SetFromAnEndedProcess(text, error)) << error;
    const auto clipboard = platform::OpenClipboard(error);
    ASSERT_NE(clipboard, nullptr) << error;
    const std::optional<std::u16string> read = clipboard->Text(error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_TRUE(*read == text) << platform::Utf16ToUtf8(text.substr(0, 40));
  }
}

TEST_F(SendMode, ATextLargerThanTheServerTakesIsRefused) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  long units = XExtendedMaxRequestSize(display);
  if (units == 0) units = XMaxRequestSize(display);
  XCloseDisplay(display);
  std::string error;
  const auto clipboard = platform::OpenClipboard(error);
  ASSERT_NE(clipboard, nullptr) << error;
  ASSERT_TRUE(clipboard->SetText(u"before", error)) << error;
  EXPECT_FALSE(clipboard->SetText(std::u16string(static_cast<size_t>(units) * 4, u'a'), error));
  EXPECT_NE(error.find("larger than the X server's largest request"), std::string::npos) << error;
  // The clipboard keeps what it had.
  EXPECT_EQ(clipboard->Text(error), std::optional<std::u16string>(u"before")) << error;
}

TEST_F(SendMode, VehicleDataIsTypedByTheKeySenderOfTheSection) {
  struct Case {
    const char* ansiOption;
    std::string typed;
  };
  // {CLEAR} presses Home, types "+" and presses End: keys without a
  // character in the target. Pellum cannot type what Windows-1251 lacks.
  const Case cases[] = {
      {"0", "+ИВАНОВ CA1234AB 01.12.2005 Østergade 5"},
      {"1", "+ИВАНОВ CA1234AB 01.12.2005 ?stergade 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ANSI=") + c.ansiOption);
    test::FormatterFolder component;
    for (const char* sender : {"Vordex", "Pellum"})
      fs::copy_file(fs::path(KORVANE_BIN_DIR) / sender, component.folder() / sender);
    test::WriteFileBytes(component.folder() / "Options.ini",
                         std::string("CHARSET=1\r\nANSI=") + c.ansiOption +
                             "\r\nDATA:\r\nbody<CAR>{CLEAR}<FAM> <VERREG> <DOB dd.mm.yyyy> "
                             "<ADDRESS>{F12}\r\n");

    test::TempDir dir;
    const fs::path output = dir / "typed.txt";
    test::ChildProcess target(test::BuiltProgram("x11-type-target"),
                              {"Korvane target", output.string()});
    ASSERT_TRUE(WaitUntil(
        [&] { return test::ReadFileBytes(output).starts_with("READY") || !target.Running(); }));
    ASSERT_TRUE(target.Running());

    const auto invoked =
        test::RunProcess(test::BuiltProgram("korvane-cli"),
                         {"--verbose", "invoke", "SetBGCarData", "ivanov", "ivan", "", "0552011234",
                          "Sofia", "Østergade 5", "CA1234AB", "WVWZZZ1JZXW000001", "AB123456"});
    EXPECT_EQ(invoked.exitCode, 0) << invoked.err;
    EXPECT_EQ(invoked.out, "");
    // F12, typed last, arrives after everything before it.
    ASSERT_TRUE(WaitUntil([&] { return test::ReadFileBytes(output).ends_with("<END>"); }))
        << test::ReadFileBytes(output) << invoked.err;
    const std::string text = test::ReadFileBytes(output);
    const size_t start = text.find('\n') + 1;
    EXPECT_EQ(text.substr(start, text.size() - start - 5), c.typed);
  }
}

}  // namespace
}  // namespace korvane
