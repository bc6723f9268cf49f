// A hot key control: shows one key combination and takes the next one
// pressed while it has the focus. Backspace or Delete alone clears it.
#pragma once

#include <QLineEdit>

#include "config/hotkey.hpp"

namespace korvane::qt {

class HotkeyEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit HotkeyEdit(QWidget* parent = nullptr);

  void SetHotkey(const Hotkey& hotkey);
  // vk, modifiers and the control's name for the combination.
  Hotkey GetHotkey() const { return hotkey_; }

 signals:
  void hotkeyChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Hotkey hotkey_;
};

// The control's name of a combination: "Ctrl + Alt + B", "Shift + Page Up",
// "Num 7"; "None" for no key.
QString HotkeyName(std::uint16_t vk, std::uint16_t modifiers);

}  // namespace korvane::qt
