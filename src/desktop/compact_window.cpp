#include "desktop/compact_window.hpp"

#include "desktop/unlock_dialog.hpp"

namespace korvane {

void CModeless::OnInitDialog() {
  view_.SetStatusPane(u"Status: Ready");
  Refresh();
}

void CModeless::Refresh() {
  if (!closed_) view_.SetStatusPane(m_strStatus);
}

void CModeless::OnConfigureReader() {
  if (!closed_) owner_.OnConfigureReader();
}

void CModeless::OnUnlock() {
  if (closed_) return;
  const std::optional<std::u16string> code = view_.RunUnlockDialog();
  // The window may have been closed from the tray while the dialog was open.
  if (closed_ || !code || !CUnlockDlg::IsOperatorCode(*code)) return;
  owner_.OnCompactWindowUnlocked();
  Close();
}

void CModeless::Close() {
  if (closed_) return;
  closed_ = true;
  owner_.OnCompactWindowClosed();
  view_.DestroyWindow();
}

}  // namespace korvane
