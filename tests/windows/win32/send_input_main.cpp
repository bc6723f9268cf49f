// Types into a window of its own through the platform's keyboard (SendInput
// and keybd_event) and checks what the window received: virtual keys with
// Shift, Unicode units (a Cyrillic letter, a surrogate pair) and Backspace.
// Then stops a run while Ctrl, Shift and the Windows-logo key are down and
// checks that its end lets them all go. First, the foreground-window service
// must read the window's Cyrillic title, as window sections are chosen by it.
// Needs a desktop (Wine on an X display). Exit 0 when the text is right.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/common/foreground_window.hpp"
#include "platform/common/keyboard_sink.hpp"
#include "platform/common/stop_signal.hpp"

namespace {

std::wstring EditText(HWND edit) {
  wchar_t text[256] = {};
  GetWindowTextW(edit, text, 256);
  return text;
}

// Handles the window's messages until the edit holds `expected`; the wait
// ends on the text, or after a long bound so a broken desktop fails rather
// than hangs.
bool PumpUntil(HWND edit, const std::wstring& expected) {
  const ULONGLONG giveUp = GetTickCount64() + 60000;
  while (GetTickCount64() < giveUp) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (EditText(edit) == expected) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return false;
}

// Waits, handling messages, until the window in front has the title.
bool ForegroundTitleBecomes(const std::u16string& title) {
  auto foreground = korvane::platform::OpenForegroundWindow();
  const ULONGLONG giveUp = GetTickCount64() + 60000;
  std::u16string seen;
  while (GetTickCount64() < giveUp) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
    seen = foreground->Title();
    if (seen == title) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  std::fprintf(stderr, "the window in front is titled %zu units long, not the target\n",
               seen.size());
  return false;
}

bool Down(int key) {
  return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// A run stopped in the middle of a chord leaves no key of it held.
bool StoppedRunReleasesKeys() {
  using namespace korvane::platform;
  StopSignal stop;
  std::string error;
  auto keyboard = OpenKeyboard(error, &stop);
  if (!keyboard) {
    std::fprintf(stderr, "no keyboard: %s\n", error.c_str());
    return false;
  }
  keyboard->BeginRun();
  keyboard->KeyDown(vk::kControl, false);
  keyboard->KeyDown(vk::kShift, false);
  keyboard->WinKey(false);
  if (!Down(VK_CONTROL) || !Down(VK_SHIFT) || !Down(VK_LWIN)) {
    std::fprintf(stderr, "the chord's keys are not down before the stop\n");
    return false;
  }
  stop.Request();
  keyboard->KeyDown('A', false);  // sent no more once stopped
  keyboard->EndRun();
  const bool released = !Down(VK_CONTROL) && !Down(VK_SHIFT) && !Down(VK_LWIN) && !Down('A');
  if (!released) {
    std::fprintf(stderr, "held after the stopped run: Ctrl %d Shift %d Win %d A %d\n",
                 Down(VK_CONTROL), Down(VK_SHIFT), Down(VK_LWIN), Down('A'));
  }
  return released;
}

}  // namespace

int main() {
  using namespace korvane::platform;
  HWND window =
      CreateWindowExW(0, L"EDIT", L"korvane typing target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                      10, 400, 100, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "no window: no desktop\n");
    return 77;
  }
  SetForegroundWindow(window);
  SetFocus(window);
  if (!PumpUntil(window, L"korvane typing target")) return 1;
  SetWindowTextW(window, L"Гост — Регистрация");
  if (!ForegroundTitleBecomes(u"Гост — Регистрация")) return 1;
  SetWindowTextW(window, L"");

  std::string error;
  auto keyboard = OpenKeyboard(error);
  if (!keyboard) {
    std::fprintf(stderr, "no keyboard: %s\n", error.c_str());
    return 1;
  }
  keyboard->BeginRun();
  keyboard->KeyDown(vk::kShift, false);
  keyboard->KeyDown('K', false);
  keyboard->KeyUp('K', false);
  keyboard->KeyUp(vk::kShift, false);
  keyboard->KeyDown('O', false);
  keyboard->KeyUp('O', false);
  auto typeUnits = [&](std::u16string_view units) {
    for (char16_t unit : units) {
      keyboard->Unicode(unit, false);
      keyboard->Unicode(unit, true);
    }
  };
  typeUnits(u"Жx");
  keyboard->KeyDown(vk::kBack, false);
  keyboard->KeyUp(vk::kBack, false);
  typeUnits(u"\U0001F600");  // a surrogate pair, one unit per event
  keyboard->EndRun();

  const std::wstring expected = L"KoЖ\U0001F600";
  const bool typed = PumpUntil(window, expected);
  if (!typed) {
    const std::wstring got = EditText(window);
    std::fprintf(stderr, "typed %zu units, expected %zu:", got.size(), expected.size());
    for (wchar_t c : got)
      std::fprintf(stderr, " U+%04X", static_cast<unsigned>(c));
    std::fprintf(stderr, "\n");
  }
  const bool released = StoppedRunReleasesKeys();
  DestroyWindow(window);
  return typed && released ? 0 : 1;
}
