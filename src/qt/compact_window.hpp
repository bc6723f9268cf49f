// The compact window on Qt: a small top-level window of its own on the
// taskbar with the status pane and three buttons. It forwards each command
// to CModeless and deletes itself once closed, but never while one of its
// commands (and a dialog it opened) is still running.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "desktop/compact_window.hpp"
#include "platform/common/desktop.hpp"

class QLabel;

namespace korvane::qt {

class CompactWindow : public QDialog, public CompactWindowView {
  Q_OBJECT
 public:
  CompactWindow(CompactWindowOwner& owner, platform::Desktop& desktop);

  CModeless& Logic() { return logic_; }

  // CompactWindowView.
  void SetStatusPane(const std::u16string& text) override;
  std::optional<std::u16string> RunUnlockDialog() override;
  void DestroyWindow() override;

 protected:
  // Enter is the dialog's OK; Escape and the close box its cancel.
  void keyPressEvent(QKeyEvent* event) override;
  void accept() override;
  void reject() override;

 private:
  template <typename Command>
  void Run(Command command);

  platform::Desktop& desktop_;
  CModeless logic_;
  QLabel* status_ = nullptr;
  int running_ = 0;
  bool destroyPending_ = false;
};

}  // namespace korvane::qt
