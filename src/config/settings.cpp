/*
 * Accepts -1 or 0..Count()-1; any other value keeps the previous pending tab.
 */
#include "config/settings.hpp"

namespace korvane {

void tSettings::SetPendingTab(std::int32_t index) {
  if (index < -1 || index >= tablist.Count()) return;
  pendingtab_ = index;
}

}  // namespace korvane
