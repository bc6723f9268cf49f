/*
 * Maps the popup mode to the dialog's radio buttons and back through kButtonModes; every other
 * option is kept and returned as it came.
 */
#include "desktop/program_options.hpp"

#include <algorithm>

namespace korvane {

std::optional<std::int32_t> CProgOptions::CheckedMode() const {
  if (std::ranges::find(kButtonModes, options_.showpopup) == kButtonModes.end())
    return std::nullopt;
  return options_.showpopup;
}

void CProgOptions::OnOK(const std::array<bool, 3>& checked) {
  // Buttons are read in dialog order, so with several checked the first one decides.
  for (size_t i = 0; i < checked.size(); ++i) {
    if (checked[i]) {
      options_.showpopup = kButtonModes[i];
      return;
    }
  }
}

}  // namespace korvane
