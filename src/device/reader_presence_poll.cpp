#include "device/reader_presence_poll.hpp"

#include "device/status_code.hpp"
#include "device/usb_presence.hpp"

namespace korvane {

ReaderPresencePoll::ReaderPresencePoll(std::filesystem::path sysfsRoot,
                                       ReaderPresencePollOwner owner)
    : sysfsRoot_(std::move(sysfsRoot)), owner_(std::move(owner)) {}

bool ReaderPresencePoll::Poll() {
  m_bDeviceWasPresent = m_bDevicePresent;
  UsbConnDevList devices;
  devices.Enumerate(sysfsRoot_);  // a failure leaves the list empty: no reader
  m_bDevicePresent = FindKnownReader(devices) >= 0 ? 1 : 0;
  if (m_bDevicePresent == m_bDeviceWasPresent) return m_bDevicePresent == 1;
  if (m_bDevicePresent == 0) {
    owner_.pushStatus(kStatusDisconnected, 0);
    return false;
  }
  // The status first: the link's own "Ready" for the opened port follows it.
  owner_.pushStatus(kStatusConnected, 0);
  if (m_bReaderStarted == 0) {
    m_bReaderStarted = 1;
    owner_.connectReader();
  } else {
    owner_.reconnectReader();
  }
  return true;
}

}  // namespace korvane
