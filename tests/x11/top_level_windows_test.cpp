// The desktop's window list under a window manager: real windows, titled
// in either of the ways X11 windows carry a title, appear in the order they
// were mapped; windows without a title and windows never shown do not.
// gtest first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>
// clang-format off
#include "platform/common/top_level_windows.hpp"
// clang-format on

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/text.hpp"
#include "x11/wait_until.hpp"

namespace korvane::platform {
namespace {

struct TestWindow {
  std::string netWmName;  // UTF-8, empty for none
  std::string wmName;     // Latin-1, empty for none
  bool mapped = true;
};

Window Create(Display* display, const TestWindow& spec) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 80, 40, 0, 0,
                                            WhitePixel(display, DefaultScreen(display)));
  if (!spec.netWmName.empty()) {
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(spec.netWmName.data()),
                    static_cast<int>(spec.netWmName.size()));
  }
  if (!spec.wmName.empty()) XStoreName(display, window, spec.wmName.c_str());
  if (spec.mapped) XMapWindow(display, window);
  return window;
}

bool Contains(const std::vector<std::u16string>& titles, const std::u16string& title) {
  return std::find(titles.begin(), titles.end(), title) != titles.end();
}

TEST(TopLevelWindows, ListsTheTitledWindowsShownInTheOrderTheyCame) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') GTEST_SKIP() << "no X display (tools/test.sh starts one)";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);

  const std::string longTitle(600, 'w');
  const std::vector<TestWindow> specs = {
      {"Gästebuch — Notepad", "", true},  // _NET_WM_NAME only
      {"", "Calculator 7", true},         // WM_NAME only
      {"", "", true},                     // no title: left out
      {"Never shown", "Never shown", false},
      {longTitle, "", true},
  };
  std::vector<Window> windows;
  for (const TestWindow& spec : specs)
    windows.push_back(Create(display, spec));
  XFlush(display);

  const std::u16string first = u"Gästebuch — Notepad";
  const std::u16string second = u"Calculator 7";
  const std::u16string cut(kWindowListTitleLength, u'w');
  const auto service = OpenTopLevelWindows();
  std::vector<std::u16string> titles;
  // The window manager takes the windows in as it gets to them.
  ASSERT_TRUE(WaitUntil([&] {
    titles = service->Titles();
    return Contains(titles, first) && Contains(titles, second) && Contains(titles, cut);
  })) << "the windows never reached the list";

  const auto at = [&](const std::u16string& title) {
    return std::find(titles.begin(), titles.end(), title) - titles.begin();
  };
  EXPECT_LT(at(first), at(second));
  EXPECT_LT(at(second), at(cut));
  EXPECT_FALSE(Contains(titles, u"Never shown"));
  EXPECT_FALSE(Contains(titles, u""));

  // A window that goes away leaves the list.
  XDestroyWindow(display, windows[1]);
  XFlush(display);
  EXPECT_TRUE(WaitUntil([&] { return !Contains(service->Titles(), second); }));

  for (size_t i = 0; i < windows.size(); ++i) {
    if (i != 1) XDestroyWindow(display, windows[i]);
  }
  XCloseDisplay(display);
}

}  // namespace
}  // namespace korvane::platform
