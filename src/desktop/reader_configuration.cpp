/*
 * Builds the port list of the reader dialog from fixed COM names and the devices present, and
 * finds the entry to select.
 */
#include "desktop/reader_configuration.hpp"

#include <algorithm>

#include "platform/common/text.hpp"

namespace korvane {

ReaderConfiguration OpenReaderConfiguration(const std::u16string& comport,
                                            const std::vector<SerialDevice>& devices) {
  ReaderConfiguration dialog;
  for (int i = 1; i <= 64; ++i)
    dialog.ports.push_back(u"COM" + platform::Utf8ToUtf16(std::to_string(i)));
  for (const SerialDevice& device : devices) {
    dialog.ports.push_back(device.path);
    dialog.ports.insert(dialog.ports.end(), device.byIdLinks.begin(), device.byIdLinks.end());
  }
  const auto found = std::find(dialog.ports.begin(), dialog.ports.end(), comport);
  // The first equal entry wins when a name appears twice; no match selects index 0, which is COM1.
  dialog.selected =
      found == dialog.ports.end() ? 0 : static_cast<int>(found - dialog.ports.begin());
  return dialog;
}

}  // namespace korvane
