// Key scripts typed for real into an X11 window under Xvfb, with the US
// layout, a German one (characters on the level-3 shift) and a Bulgarian
// layout group active with Caps Lock on; and a typing run interrupted.
// gtest first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
// clang-format on

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "active_window.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "wait_until.hpp"

namespace korvane {
namespace {

using namespace std::chrono_literals;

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

  // The window the window manager made active, and the one with the focus.
  Window ActiveWindow() { return ::ActiveWindow(display_); }
  Window FocusWindow() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
  }

  // A target window titled `title` that writes what it receives to a file;
  // ready once the window manager has given it the focus.
  struct Target {
    Target(const std::string& title)
        : output(dir / "typed.txt"),
          process(test::BuiltProgram("x11-type-target"), {title, output.string()}) {}
    std::string Text() const { return test::ReadFileBytes(output); }
    test::TempDir dir;
    std::filesystem::path output;
    test::ChildProcess process;
  };

  // The target's window once it reports that it has the focus, checked
  // from here too; None (and why, in `why`) when that never happens.
  Window WaitUntilFocused(Target& target, std::string& why) {
    Window window = None;
    WaitUntil([&] {
      return std::sscanf(target.Text().c_str(), "READY %lu\n", &window) == 1 ||
             !target.process.Running();
    });
    if (window != None && ActiveWindow() == window && FocusWindow() == window) return window;
    char text[200];
    std::snprintf(text, sizeof text,
                  "target window never got the focus (window %lu, running %d, active %lu, "
                  "focus %lu)",
                  window, target.process.Running() ? 1 : 0, ActiveWindow(), FocusWindow());
    why = text;
    return None;
  }

  static test::ProcessResult Type(const std::string& script) {
    return test::RunProcess(test::BuiltProgram("korvane-cli"), {"keys", "--type"}, script);
  }

  // Types `script` with korvane-cli into a fresh target window titled
  // `title` and returns what the window received.
  std::string TypeInto(const std::string& title, const std::string& script) {
    Target target(title);
    std::string why;
    if (WaitUntilFocused(target, why) == None) return why;
    const auto typed = Type(script);
    EXPECT_EQ(typed.exitCode, 0) << typed.err;
    // F12 typed after the script arrives after everything the script typed.
    const auto end = Type("{F12}");
    EXPECT_EQ(end.exitCode, 0) << end.err;
    const std::string endMark = "<END>";
    if (!WaitUntil([&] { return target.Text().find(endMark) != std::string::npos; }))
      return "the end mark never arrived: " + target.Text();
    const std::string text = target.Text();
    const size_t start = text.find('\n') + 1;
    return text.substr(start, text.find(endMark) - start);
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
  unsigned NumLock() { return XkbKeysymToModifiers(display_, XK_Num_Lock); }

  std::vector<KeySym> KeyboardMapping() {
    int minCode = 0, maxCode = 0, perKeycode = 0;
    XDisplayKeycodes(display_, &minCode, &maxCode);
    KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode),
                                      maxCode - minCode + 1, &perKeycode);
    std::vector<KeySym> keysyms(map, map + (maxCode - minCode + 1) * perKeycode);
    XFree(map);
    return keysyms;
  }
  std::vector<KeyCode> KeysDown() {
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    std::vector<KeyCode> down;
    for (int code = 0; code < 256; ++code) {
      if (keys[code / 8] & (1 << (code % 8))) down.push_back(static_cast<KeyCode>(code));
    }
    return down;
  }

  std::string CtrlA() { return "<C-kc" + std::to_string(XKeysymToKeycode(display_, XK_a)) + ">"; }

  // The text, key tokens and characters that every layout must type alike.
  void ExpectTheCommonScriptTyped() {
    struct Case {
      std::string script, typed;
    };
    const Case cases[] = {
        {"Hello, World!{TAB}Иван Петров{ENTER}", "Hello, World!\tИван Петров\r"},
        {"ØøÆæÅå{ALT}{NUM_0}{NUM_2}{NUM_1}{NUM_6}{/ALT}{ALT}{NUM_1}{NUM_2}{NUM_8}{/ALT}",
         "ØøÆæÅåØÇ"},
        {"aBc 9{SPACE 2}{BS}!@€|~", "aBc 9  \b!@€|~"},
        // Shortcuts press the physical key; a Shift the script holds does
        // not change the characters typed.
        {"{CTRL}{A}{/CTRL}", CtrlA()},
        {"{SHIFT}aZ{/SHIFT}x", "aZx"},
        {"😀€ß", "😀€ß"},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(TypeInto("Korvane target", c.script), c.typed) << c.script;
    }
  }

  Display* display_ = nullptr;
};

TEST_F(X11Typing, TypesTextKeysAndAltCodesWithTheUsLayout) {
  ExpectTheCommonScriptTyped();
  // A character the layout has is typed on its own key, so a Ctrl the
  // script holds makes the shortcut of that key.
  EXPECT_EQ(TypeInto("Korvane target", "{CTRL}a{/CTRL}"), CtrlA());
}

TEST_F(X11Typing, TypesAlikeWithCharactersOnTheLevelThreeShift) {
  SetLayout("de");  // @, €, | and ~ on AltGr, ß on a key of its own
  ExpectTheCommonScriptTyped();
}

TEST_F(X11Typing, WindowSectionsFollowTheTitleOfTheWindowInFront) {
  EXPECT_EQ(TypeInto("Notepad - notes.txt", "abc{#notepad#}xyz"), "xyz");
  EXPECT_EQ(TypeInto("Terminal", "abc{#notepad#}xyz"), "abc");
  // "{##}" matches every window: the text before the first marker goes.
  EXPECT_EQ(TypeInto("Terminal", "abc{#notepad#}xyz{##}!"), "!");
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

TEST_F(X11Typing, AnInterruptedRunLeavesTheKeyboardAsItWas) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    // Caps Lock on and Num Lock off, as the operator may have them.
    XkbLockModifiers(display_, XkbUseCoreKbd, LockMask | NumLock(), LockMask);
    XSync(display_, False);
    const std::vector<KeySym> mapping = KeyboardMapping();
    ASSERT_TRUE(KeysDown().empty());

    Target target("Korvane target");
    std::string why;
    ASSERT_NE(WaitUntilFocused(target, why), static_cast<Window>(None)) << why;
    test::TempDir dir;
    test::WriteFileBytes(dir / "script.txt", "😀€{CTRL}{WAIT 60000}{/CTRL}x");
    test::ChildProcess typing(test::BuiltProgram("korvane-cli"),
                              {"keys", "--type", (dir / "script.txt").string()});
    ASSERT_TRUE(WaitUntil([&] { return target.Text().find("😀€") != std::string::npos; }))
        << target.Text();
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    ASSERT_TRUE(WaitUntil([&] {
      const auto down = KeysDown();
      return std::find(down.begin(), down.end(), control) != down.end();
    })) << "the script never reached its pause";
    // In the pause: characters typed through remapped keycodes, Num Lock
    // set, Caps Lock released, Ctrl held.
    EXPECT_NE(KeyboardMapping(), mapping);
    EXPECT_EQ(LockedModifiers() & (LockMask | NumLock()), NumLock());

    typing.Signal(signal);
    EXPECT_EQ(typing.Wait(), 1);
    EXPECT_TRUE(KeyboardMapping() == mapping) << "keycodes left mapped";
    EXPECT_EQ(LockedModifiers() & (LockMask | NumLock()), static_cast<unsigned>(LockMask));
    EXPECT_EQ(KeysDown(), std::vector<KeyCode>{});
    EXPECT_EQ(target.Text().find('x'), std::string::npos) << "typing went on after the signal";
  }
}

TEST_F(X11Typing, KeysTheScriptLeavesHeldAreReleasedAtTheEnd) {
  ASSERT_TRUE(KeysDown().empty());
  TypeInto("Korvane target", "{CTRL}{ALT}{SHIFT}{WIN_KEY}a");
  EXPECT_EQ(KeysDown(), std::vector<KeyCode>{});
  // The next run types plain characters, not shortcuts.
  EXPECT_EQ(TypeInto("Korvane target", "b"), "b");
}

TEST_F(X11Typing, NoDisplayIsAClearError) {
  const char* name = std::getenv("DISPLAY");
  const std::string saved = name != nullptr ? name : "";
  struct Case {
    const char* display;
    const char* told;
  };
  const Case cases[] = {
      {":4711", "korvane-cli keys: cannot open the X display :4711\n"},
      // As a login without a desktop leaves it.
      {"", "korvane-cli keys: cannot open the X display (DISPLAY is not set)\n"},
  };
  for (const Case& c : cases) {
    setenv("DISPLAY", c.display, 1);
    const auto result =
        test::RunProcess(test::BuiltProgram("korvane-cli"), {"keys", "--type"}, "x");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, c.told);
  }
  setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace korvane
