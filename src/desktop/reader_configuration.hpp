// The rules of the "Reader Configuration" dialog: the ports it offers and
// the one it selects when it opens.
#pragma once

#include <string>
#include <vector>

namespace korvane {

// A serial device present on the machine, with the stable names
// (/dev/serial/by-id/...) that point at it.
struct SerialDevice {
  std::u16string path;
  std::vector<std::u16string> byIdLinks;
};

class SerialDeviceList {
 public:
  virtual ~SerialDeviceList() = default;
  virtual std::vector<SerialDevice> Present() = 0;
};

struct ReaderConfiguration {
  std::vector<std::u16string> ports;
  int selected = 0;
};

// COM1 to COM64 in order, then each device present by its path followed by
// its by-id links. The entry equal to `comport` (exact comparison) is
// selected, else the first.
ReaderConfiguration OpenReaderConfiguration(const std::u16string& comport,
                                            const std::vector<SerialDevice>& devices);

}  // namespace korvane
