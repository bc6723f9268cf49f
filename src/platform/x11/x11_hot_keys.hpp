// Hot keys on X11: passive key grabs on the root window.
//
// A combination is grabbed with every state of Caps Lock, Num Lock and
// Scroll Lock, since X matches a grab's modifiers exactly. The server
// refuses a grab another client holds (BadAccess, caught by the display's
// error trap); one this program holds is refused here, as the server would
// let the second replace the first. When the keyboard mapping changes (a
// new keyboard, another layout), every combination is grabbed again on the
// key that now carries it.
//
// The service owns its display connection and reads it on a thread of its
// own; calls from other threads are carried out on that thread.
#pragma once

#include <memory>
#include <string>

#include "platform/common/hot_keys.hpp"

namespace korvane::platform {

std::unique_ptr<HotKeys> OpenX11HotKeys(HotKeys::PressedHandler onPressed, std::string& error);

}  // namespace korvane::platform
