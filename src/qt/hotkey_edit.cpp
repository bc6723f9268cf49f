#include "qt/hotkey_edit.hpp"

#include <QKeyEvent>

namespace korvane::qt {
namespace {

struct NamedKey {
  int qtKey;
  std::uint16_t vk;
  const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Space, 0x20, "Space"},
    {Qt::Key_PageUp, 0x21, "Page Up"},
    {Qt::Key_PageDown, 0x22, "Page Down"},
    {Qt::Key_End, 0x23, "End"},
    {Qt::Key_Home, 0x24, "Home"},
    {Qt::Key_Left, 0x25, "Left"},
    {Qt::Key_Up, 0x26, "Up"},
    {Qt::Key_Right, 0x27, "Right"},
    {Qt::Key_Down, 0x28, "Down"},
    {Qt::Key_Insert, 0x2D, "Insert"},
    {Qt::Key_Pause, 0x13, "Pause"},
    {Qt::Key_Print, 0x2C, "Print Screen"},
};

}  // namespace

std::uint16_t VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::uint16_t>(qtKey);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<std::uint16_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return static_cast<std::uint16_t>(0x70 + (qtKey - Qt::Key_F1));
  for (const NamedKey& key : kNamedKeys)
    if (key.qtKey == qtKey) return key.vk;
  return 0;
}

QString HotkeyName(std::uint16_t vk, std::uint16_t modifiers) {
  if (vk == 0) return QStringLiteral("None");
  QStringList parts;
  if (modifiers & Hotkey::kCtrl) parts << QStringLiteral("Ctrl");
  if (modifiers & Hotkey::kShift) parts << QStringLiteral("Shift");
  if (modifiers & Hotkey::kAlt) parts << QStringLiteral("Alt");
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    parts << QString(QChar(vk));
  } else if (vk >= 0x70 && vk <= 0x87) {
    parts << QStringLiteral("F%1").arg(vk - 0x70 + 1);
  } else {
    QString name = QStringLiteral("0x%1").arg(vk, 2, 16, QLatin1Char('0'));
    for (const NamedKey& key : kNamedKeys)
      if (key.vk == vk) name = QString::fromLatin1(key.name);
    parts << name;
  }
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
  std::uint16_t vk = VirtualKeyOf(key);
  if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == 0) {
    vk = 0;
  } else if (vk == 0) {
    return;  // a modifier on its own, or a key without a code here
  }
  Hotkey hotkey = hotkey_;
  hotkey.SetKey(vk, vk == 0 ? 0 : modifiers);
  hotkey.text = HotkeyName(hotkey.vk, hotkey.modifiers).toStdU16String();
  SetHotkey(hotkey);
  emit hotkeyChanged();
}

}  // namespace korvane::qt
