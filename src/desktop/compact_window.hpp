// The compact window: the current status and a few commands while the main
// window stays hidden. Showing the main window from it takes the operator
// code, but unlocks nothing there.
#pragma once

#include <optional>
#include <string>

namespace korvane {

// What the compact window asks of the main window that owns it.
class CompactWindowOwner {
 public:
  virtual ~CompactWindowOwner() = default;
  // The main window's "Configure Reader" command.
  virtual void OnConfigureReader() = 0;
  // The operator code was entered in the compact window: a hidden main
  // window is shown and restored; its lock stays as it was.
  virtual void OnCompactWindowUnlocked() = 0;
  // The compact window is going away.
  virtual void OnCompactWindowClosed() = 0;
};

// What the compact window's logic asks of its window.
class CompactWindowView {
 public:
  virtual ~CompactWindowView() = default;
  virtual void SetStatusPane(const std::u16string& text) = 0;
  // The code entered in the unlock dialog, when it was closed with OK.
  virtual std::optional<std::u16string> RunUnlockDialog() = 0;
  // Takes the window off the screen for good; the view deletes it (and
  // this logic) once no command of it is running any more.
  virtual void DestroyWindow() = 0;
};

class CModeless {
 public:
  CModeless(CompactWindowOwner& owner, CompactWindowView& view) : owner_(owner), view_(view) {}
  CModeless(const CModeless&) = delete;
  CModeless& operator=(const CModeless&) = delete;

  // The status pane starts with "Status: Ready", then shows the stored text.
  void OnInitDialog();
  // The status display stores each status shown, then refreshes.
  void SetStatusText(const std::u16string& text) { m_strStatus = text; }
  void Refresh();
  const std::u16string& StatusText() const { return m_strStatus; }

  // Commands.
  void OnConfigureReader();
  void OnUnlock();
  void OnMinimize() { Close(); }
  // Enter: there is no data to take over; the window closes.
  void OnOK() { Close(); }
  // Escape and the close box.
  void OnCancel() { Close(); }

  // Tells the owner, then destroys the window. Only the first call acts.
  void Close();
  bool IsClosed() const { return closed_; }

 private:
  CompactWindowOwner& owner_;
  CompactWindowView& view_;
  std::u16string m_strStatus;
  bool closed_ = false;
};

}  // namespace korvane
