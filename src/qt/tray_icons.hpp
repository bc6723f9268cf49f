// The tray icon's three states, drawn here: a document card in green
// (normal), amber (warning) or red (error).
#pragma once

#include <QIcon>

#include "shell/status_queue.hpp"

namespace korvane::qt {

QIcon TrayIconImage(TrayIcon state);

}  // namespace korvane::qt
