// The small modal dialogs of the main window: unlock, About and Reader
// Configuration. Each returns what its OK took, or nothing when cancelled.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "desktop/reader_configuration.hpp"
#include "platform/common/desktop.hpp"

namespace korvane::qt {

// "Enter Code to Unlock:": the code entered when closed with OK (a wrong
// code has had its message by then).
std::optional<std::u16string> RunUnlockDialog(QWidget* parent, platform::Desktop& desktop);

// "Korvane v" and the version, with an "Ok" button.
void RunAboutBox(QWidget* parent, const std::u16string& version);

// "Reader Configuration": the port name taken by "Connect".
std::optional<std::u16string> RunReaderConfigurationDialog(QWidget* parent,
                                                           const std::u16string& comport,
                                                           SerialDeviceList& devices);

}  // namespace korvane::qt
