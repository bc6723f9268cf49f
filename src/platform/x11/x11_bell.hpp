// The X server's bell as a tone output: pitch and duration set for the
// tone, then put back.
#pragma once

#include <memory>
#include <string>

#include "platform/common/beep.hpp"

namespace korvane::platform {

// Null, with the reason in `why`, when the display cannot be opened.
std::unique_ptr<ToneOutput> OpenX11Bell(const std::string& display, std::string& why);

}  // namespace korvane::platform
