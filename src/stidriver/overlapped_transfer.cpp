/*
 * Runs one device request to its end: a zero wait tells whether it has already completed, and
 * otherwise it waits up to `timeout`. An error on either path goes into `lastError` and comes back
 * converted to an HRESULT. A success fills in the overlapped record.
 */
#include "stidriver/overlapped_transfer.hpp"

#include "platform/common/log.hpp"

namespace korvane::stidriver {

using namespace korvane::platform;

HRESULT OverlappedTransfer(DeviceFile& file, DeviceRequest request, OVERLAPPED* overlapped,
                           std::uint32_t& lastError, DeviceReply& reply,
                           std::chrono::milliseconds timeout) {
  lastError = kErrorSuccess;
  const std::unique_ptr<DeviceTransfer> transfer = file.Submit(std::move(request));
  const bool immediate = transfer->WaitFor(std::chrono::milliseconds(0));
  if (immediate) {
    reply = transfer->Result();
    if (reply.error != kErrorSuccess) {
      lastError = reply.error;
      return HresultFromWin32(reply.error);
    }
  } else {
    // This stays the reported error when the waited transfer then succeeds, and also after a
    // time-out.
    lastError = kErrorIoPending;
    if (!transfer->WaitFor(timeout)) {
      Log(LogLevel::kError, "scanner transfer timed out after " + std::to_string(timeout.count()) +
                                " ms; cancelling it");
      transfer->Cancel();
      // The transfer owns buffers the device may still fill: it must end here.
      while (!transfer->WaitFor(std::chrono::milliseconds(1000))) {
      }
      // Here lastError is still kErrorIoPending, and reply keeps whatever the caller passed in.
      return E_FAIL;
    }
    reply = transfer->Result();
    if (reply.error != kErrorSuccess) {
      lastError = reply.error;
      // Only this waited error path sets the event; an immediate error leaves it untouched.
      if (overlapped != nullptr && overlapped->hEvent != nullptr) overlapped->hEvent->Set();
      return HresultFromWin32(reply.error);
    }
  }
  if (overlapped != nullptr) {
    overlapped->InternalHigh = reply.transferred;
    if (overlapped->hEvent != nullptr) overlapped->hEvent->Clear();
  }
  return S_OK;
}

}  // namespace korvane::stidriver
