/*
 * Checks an entered code against the operator code and warns on a mismatch.
 */
#include "desktop/unlock_dialog.hpp"

namespace korvane {

void CUnlockDlg::OnOK(std::u16string_view code) {
  if (!IsOperatorCode(code))
    desktop_.ShowMessage(u"The entered code is invalid!", u"Wrong Code",
                         platform::MessageIcon::kNone);
}

}  // namespace korvane
