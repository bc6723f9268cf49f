// One transfer on the scanner's device file, done the way every device
// operation of the driver does it: started, then waited for with a
// time-out; a transfer that overruns it is cancelled and waited for, so
// nothing it writes outlives the call.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/common/device_file.hpp"
#include "stidriver/sti_usd.hpp"

namespace korvane::stidriver {

inline constexpr std::chrono::milliseconds kTransferTimeout{20000};

// `lastError` receives the system error of the transfer (ERROR_IO_PENDING
// once it had to be waited for); `reply` what the device answered. The
// overlapped record, when given, gets the byte count and its event is
// clear again after a success.
HRESULT OverlappedTransfer(platform::DeviceFile& file, platform::DeviceRequest request,
                           OVERLAPPED* overlapped, std::uint32_t& lastError,
                           platform::DeviceReply& reply,
                           std::chrono::milliseconds timeout = kTransferTimeout);

}  // namespace korvane::stidriver
