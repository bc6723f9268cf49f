// The unlock dialog's rule: the operator code, and the message a wrong code
// gets. The dialog closes with OK whatever was entered; only the caller
// decides whether to unlock.
#pragma once

#include <string>
#include <string_view>

#include "platform/common/desktop.hpp"

namespace korvane {

inline constexpr std::u16string_view kOperatorCode = u"604218";

class CUnlockDlg {
 public:
  explicit CUnlockDlg(platform::Desktop& desktop) : desktop_(desktop) {}

  // OK with `code` entered: a code other than the operator code gets
  // "The entered code is invalid!" first. The dialog then closes.
  void OnOK(std::u16string_view code);

  static bool IsOperatorCode(std::u16string_view code) { return code == kOperatorCode; }

 private:
  platform::Desktop& desktop_;
};

}  // namespace korvane
