// The owner of the CLIPBOARD selection: a process of its own that serves
// one text to every program asking for it, until another client takes the
// selection. X11 keeps no clipboard content itself; the owner hands it
// out, so it has to outlive the call (and the program) that set the text.
#pragma once

#include <string>

namespace korvane::platform {

// Starts a detached server process for `utf8` on the display of $DISPLAY
// and returns once it owns the selection; false with the reason in `error`
// when it could not take it. The server serves UTF8_STRING (also as TEXT
// and text/plain;charset=utf-8), STRING (Latin-1 texts only), TARGETS and
// TIMESTAMP, without the INCR protocol: a text larger than the server's
// largest request is refused (over 16 MiB on a server with big requests,
// about 256 KiB without).
bool ServeClipboardText(const std::string& utf8, std::string& error);

}  // namespace korvane::platform
