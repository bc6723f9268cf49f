// The clipboard of an X11 desktop: the CLIPBOARD selection.
#pragma once

#include <memory>
#include <string>

#include "platform/common/clipboard.hpp"

namespace korvane::platform {

// The clipboard of $DISPLAY; null with the reason in `error` when there is
// no display.
std::unique_ptr<Clipboard> OpenX11Clipboard(std::string& error);

}  // namespace korvane::platform
