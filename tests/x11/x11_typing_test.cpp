// Key scripts typed for real into an X11 window under Xvfb, with the US
// layout and with a Bulgarian layout group active and Caps Lock on.
// gtest first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

using namespace std::chrono_literals;

std::string ReadText(const std::filesystem::path& path) {
  return test::ReadFileBytes(path);
}

// Polls until `path` holds at least `prefix` + `length` bytes, or 10 s.
std::string WaitForText(const std::filesystem::path& path, size_t length) {
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    text = ReadText(path);
    if (text.size() >= length) break;
    std::this_thread::sleep_for(10ms);
  }
  return text;
}

class X11Typing : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') GTEST_SKIP() << "no X display (tools/test.sh starts one)";
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    SetLayout("us");
  }
  void TearDown() override {
    if (display_ == nullptr) return;
    XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, 0);
    SetLayout("us");
    XCloseDisplay(display_);
  }

  void SetLayout(const std::string& layout) {
    const auto result = test::RunProcess("/usr/bin/setxkbmap", {"-layout", layout});
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  // Types `script` with korvane-cli into a fresh target window titled
  // `title` and returns what the window received.
  std::string TypeInto(const std::string& title, const std::string& script, size_t expectedLength) {
    test::TempDir dir;
    const auto output = dir / "typed.txt";
    test::ChildProcess target(test::BuiltProgram("x11-type-target"), {title, output.string()});
    const std::string ready = "READY\n";
    if (WaitForText(output, ready.size()) != ready) return "target window never got the focus";
    const auto result =
        test::RunProcess(test::BuiltProgram("korvane-cli"), {"keys", "--type"}, script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string text = WaitForText(output, ready.size() + expectedLength);
    std::this_thread::sleep_for(100ms);  // anything beyond the expected text shows too
    return ReadText(output).substr(std::min(ready.size(), text.size()));
  }

  unsigned LockedModifiers() {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return state.locked_mods;
  }
  int ActiveGroup() {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    return state.group;
  }

  std::string CtrlA() { return "<C-kc" + std::to_string(XKeysymToKeycode(display_, XK_a)) + ">"; }

  // The text, key tokens and characters that every layout must type alike.
  void ExpectTheCommonScriptTyped() {
    struct Case {
      std::string script, typed;
    };
    const Case cases[] = {
        {"Hello, World!{TAB}Иван Петров{ENTER}", "Hello, World!\tИван Петров\r"},
        {"ØøÆæÅå{ALT}{NUM_0}{NUM_2}{NUM_1}{NUM_6}{/ALT}", "ØøÆæÅåØ"},
        {"aBc 9{SPACE 2}{BS}!", "aBc 9  \b!"},
        {"{CTRL}{A}{/CTRL}", CtrlA()},
        {"😀€", "😀€"},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(TypeInto("Korvane target", c.script, c.typed.size()), c.typed) << c.script;
    }
  }

  Display* display_ = nullptr;
};

TEST_F(X11Typing, TypesTextKeysAndAltCodesWithTheUsLayout) {
  ExpectTheCommonScriptTyped();
}

TEST_F(X11Typing, WindowSectionsFollowTheTitleOfTheWindowInFront) {
  EXPECT_EQ(TypeInto("Notepad - notes.txt", "abc{#notepad#}xyz", 3), "xyz");
  EXPECT_EQ(TypeInto("Terminal", "abc{#notepad#}xyz", 3), "abc");
  // "{##}" matches every window: the text before the first marker goes.
  EXPECT_EQ(TypeInto("Terminal", "abc{#notepad#}xyz{##}!", 1), "!");
}

TEST_F(X11Typing, TypesAlikeUnderABulgarianLayoutWithCapsLock) {
  SetLayout("bg,us");
  XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, LockMask);
  XSync(display_, False);
  ASSERT_EQ(ActiveGroup(), 0);
  ExpectTheCommonScriptTyped();
  // The keyboard is left as the operator had it.
  EXPECT_EQ(ActiveGroup(), 0);
  EXPECT_TRUE(LockedModifiers() & LockMask);
}

TEST_F(X11Typing, NoDisplayIsAClearError) {
  const char* name = std::getenv("DISPLAY");
  const std::string saved = name != nullptr ? name : "";
  setenv("DISPLAY", ":4711", 1);
  const auto result = test::RunProcess(test::BuiltProgram("korvane-cli"), {"keys", "--type"}, "x");
  setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("cannot open the X display"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace korvane
