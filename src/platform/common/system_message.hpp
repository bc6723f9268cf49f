// Message boxes for code that has no desktop object of its own, such as a
// component library: the host program installs its desktop here, and
// without one the message becomes a line on stderr.
#pragma once

#include <string_view>

#include "platform/common/desktop.hpp"

namespace korvane::platform {

void ShowSystemMessage(std::u16string_view text, std::u16string_view caption, MessageIcon icon);

// The host's desktop for system messages; null restores stderr. The host
// exports it under a C name, so that libraries loaded at run time find the
// same one.
void SetSystemDesktop(Desktop* desktop);
// The desktop set last; null for none.
Desktop* SystemDesktop();

}  // namespace korvane::platform
