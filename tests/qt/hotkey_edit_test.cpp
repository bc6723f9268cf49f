// The hot key control: keys as the toolkit reports them (X keysyms) become
// the virtual-key codes and modifier flags that Settings.dat holds, with
// the control's name of the combination.
#include "qt/hotkey_edit.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
// clang-format off
#include <X11/keysym.h>
// clang-format on

#include "qt/x11_keycode.hpp"

namespace korvane::qt {
namespace {

TEST(HotkeyEdit, TakesTheVirtualKeyAndFlagsThatSettingsHold) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers held;
    unsigned keysym;
    std::uint16_t vk, modifiers;
    const char* name;
  };
  const Case cases[] = {
      {Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier, XK_F1, 0x70, 3, "Ctrl + Shift + F1"},
      {Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, XK_b, 'B', 6, "Ctrl + Alt + B"},
      // Shift changes the keysym, not the key.
      {Qt::Key_Exclam, Qt::ShiftModifier, XK_exclam, '1', 1, "Shift + 1"},
      {Qt::Key_Colon, Qt::ShiftModifier | Qt::ControlModifier, XK_colon, 0xBA, 3,
       "Ctrl + Shift + ;"},
      // The navigation block is extended; the numeric pad is not.
      {Qt::Key_PageUp, Qt::AltModifier, XK_Prior, 0x21, 4 | 8, "Alt + Page Up"},
      {Qt::Key_PageUp, Qt::AltModifier | Qt::KeypadModifier, XK_KP_Prior, 0x21, 4, "Alt + Num 9"},
      {Qt::Key_7, Qt::ControlModifier | Qt::KeypadModifier, XK_KP_7, 0x67, 2, "Ctrl + Num 7"},
      {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, XK_KP_Enter, 0x0D, 2 | 8,
       "Ctrl + Num Enter"},
      {Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier, XK_KP_Divide, 0x6F, 2 | 8,
       "Ctrl + Num /"},
      {Qt::Key_F24, Qt::NoModifier, XK_F24, 0x87, 0, "F24"},
      {Qt::Key_Pause, Qt::ControlModifier, XK_Pause, 0x13, 2, "Ctrl + Pause"},
      {Qt::Key_Print, Qt::NoModifier, XK_Print, 0x2C, 8, "Prnt Scrn"},
  };
  for (const Case& c : cases) {
    HotkeyEdit edit;
    QSignalSpy changed(&edit, &HotkeyEdit::hotkeyChanged);
    QKeyEvent press(QEvent::KeyPress, c.qtKey, c.held, 0, c.keysym, 0);
    QApplication::sendEvent(&edit, &press);
    const Hotkey hotkey = edit.GetHotkey();
    EXPECT_EQ(changed.count(), 1) << c.name;
    EXPECT_EQ(hotkey.vk, c.vk) << c.name;
    EXPECT_EQ(hotkey.modifiers, c.modifiers) << c.name;
    EXPECT_EQ(QString::fromStdU16String(hotkey.text), QString::fromLatin1(c.name));
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.name));
  }
}

TEST(HotkeyEdit, AModifierAloneChangesNothingAndBackspaceClears) {
  HotkeyEdit edit;
  Hotkey start;
  start.SetKey('Q', 2);
  edit.SetHotkey(start);
  QSignalSpy changed(&edit, &HotkeyEdit::hotkeyChanged);
  QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 0, XK_Control_R, 0);
  QApplication::sendEvent(&edit, &control);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(edit.text(), QStringLiteral("Ctrl + Q"));

  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, 0, XK_BackSpace, 0);
  QApplication::sendEvent(&edit, &backspace);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(edit.GetHotkey().vk, 0);
  EXPECT_EQ(edit.text(), QStringLiteral("None"));
}

// With the Bulgarian layout on, Ctrl + the F key reports Cyrillic_ef: the
// control takes the key at that place, F, as Windows does.
TEST(HotkeyEdit, ALetterOfAnotherAlphabetIsTheKeyAtItsPlace) {
  const unsigned fKey = KeycodeOfKeysym(XK_f);
  if (fKey == 0) GTEST_SKIP() << "no X display with an F key to read the keyboard mapping from";

  HotkeyEdit edit;
  QKeyEvent press(QEvent::KeyPress, 0x424, Qt::ControlModifier, fKey, XK_Cyrillic_ef, 0);
  QApplication::sendEvent(&edit, &press);
  EXPECT_EQ(edit.GetHotkey().vk, 'F');
  EXPECT_EQ(edit.GetHotkey().modifiers, 2);
  EXPECT_EQ(edit.text(), QStringLiteral("Ctrl + F"));
}

// Settings.dat written elsewhere names keys this keyboard may lack: the
// control still names every code a hot key can hold.
TEST(HotkeyEdit, NamesStoredCombinations) {
  struct Case {
    std::uint16_t vk, modifiers;
    const char* name;
  };
  const Case cases[] = {
      {0x24, 2 | 8, "Ctrl + Home"}, {0x24, 2, "Ctrl + Num 7"},     {0x2E, 1 | 8, "Shift + Delete"},
      {0x6A, 4, "Alt + Num *"},     {0xDE, 3, "Ctrl + Shift + '"}, {0, 2, "None"},
      {0xFF, 2, "Ctrl + 0xff"},
  };
  for (const Case& c : cases) {
    HotkeyEdit edit;
    Hotkey hotkey;
    hotkey.SetKey(c.vk, c.modifiers);
    edit.SetHotkey(hotkey);
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.name));
  }
}

}  // namespace
}  // namespace korvane::qt
