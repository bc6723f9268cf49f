#include "qt/hotkey_edit.hpp"

#include <QKeyEvent>

#include "platform/common/virtual_keys.hpp"

namespace korvane::qt {

QString HotkeyName(std::uint16_t vk, std::uint16_t modifiers) {
  if (vk == 0) return QStringLiteral("None");
  QStringList parts;
  if (modifiers & Hotkey::kCtrl) parts << QStringLiteral("Ctrl");
  if (modifiers & Hotkey::kShift) parts << QStringLiteral("Shift");
  if (modifiers & Hotkey::kAlt) parts << QStringLiteral("Alt");
  const std::u16string name = platform::VirtualKeyName(vk, (modifiers & Hotkey::kExtended) != 0);
  parts << (name.empty() ? QStringLiteral("0x%1").arg(vk, 2, 16, QLatin1Char('0'))
                         : QString::fromStdU16String(name));
  return parts.join(QStringLiteral(" + "));
}

HotkeyEdit::HotkeyEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);  // typed text never lands in it; keys are taken below
  SetHotkey(Hotkey());
}

void HotkeyEdit::SetHotkey(const Hotkey& hotkey) {
  hotkey_ = hotkey;
  setText(HotkeyName(hotkey.vk, hotkey.modifiers));
}

void HotkeyEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  const Qt::KeyboardModifiers held = event->modifiers();
  std::uint16_t modifiers = 0;
  if (held & Qt::ShiftModifier) modifiers |= Hotkey::kShift;
  if (held & Qt::ControlModifier) modifiers |= Hotkey::kCtrl;
  if (held & Qt::AltModifier) modifiers |= Hotkey::kAlt;
  // The key as the settings store it: its virtual-key code, and the
  // extended mark of the navigation block's keys.
  const platform::ControlKey pressed =
      platform::ControlKeyOfNativeKey(event->nativeVirtualKey(), event->nativeScanCode());
  std::uint16_t vk = pressed.vk;
  if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == 0) {
    vk = 0;
  } else if (vk == 0) {
    return;  // a modifier on its own, or a key without a code
  }
  if (pressed.extended) modifiers |= Hotkey::kExtended;
  Hotkey hotkey = hotkey_;
  hotkey.SetKey(vk, vk == 0 ? 0 : modifiers);
  hotkey.text = HotkeyName(hotkey.vk, hotkey.modifiers).toStdU16String();
  SetHotkey(hotkey);
  emit hotkeyChanged();
}

}  // namespace korvane::qt
