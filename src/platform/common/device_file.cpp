/*
 * Supplies what every device-file backend shares: replies that carry only an error, transfers that
 * are finished from the start, and the text for each error code. Completed keeps its reply, so
 * WaitFor is true at once, Cancel has nothing to stop and Result returns the stored reply. This
 * lets Submit hand back a request that cannot be sent as an ordinary transfer.
 */
#include "platform/common/device_file.hpp"

namespace korvane::platform {
namespace {

class Completed final : public DeviceTransfer {
 public:
  explicit Completed(DeviceReply reply) : reply_(std::move(reply)) {}
  bool WaitFor(std::chrono::milliseconds) override { return true; }
  void Cancel() override {}
  // Returns by value, so a caller may ask more than once and always gets the same reply.
  DeviceReply Result() override { return reply_; }

 private:
  DeviceReply reply_;
};

}  // namespace

DeviceReply FailedReply(std::uint32_t error) {
  DeviceReply reply;
  reply.error = error;
  return reply;
}

std::unique_ptr<DeviceTransfer> CompletedTransfer(DeviceReply reply) {
  return std::make_unique<Completed>(std::move(reply));
}

std::string SystemErrorText(std::uint32_t error) {
  switch (error) {
    case kErrorSuccess:
      return "The operation completed successfully.";
    case kErrorInvalidFunction:
      return "Incorrect function.";
    case kErrorFileNotFound:
      return "The system cannot find the file specified.";
    case kErrorAccessDenied:
      return "Access is denied.";
    case kErrorNotReady:
      return "The device is not ready.";
    case kErrorGenFailure:
      return "A device attached to the system is not functioning.";
    case kErrorLockViolation:
      return "The process cannot access the file because another process has locked a "
             "portion of the file.";
    case kErrorInvalidParameter:
      return "The parameter is incorrect.";
    case kErrorSemTimeout:
      return "The semaphore timeout period has expired.";
    case kErrorNoMoreItems:
      return "No more data is available.";
    case kErrorOperationAborted:
      return "The I/O operation has been aborted because of either a thread exit or an "
             "application request.";
    case kErrorIoPending:
      return "Overlapped I/O operation is in progress.";
    case kErrorDeviceNotConnected:
      return "The device is not connected.";
    default:
      // A code not listed keeps its number in the text: 6 gives "Unknown error 6.".
      return "Unknown error " + std::to_string(error) + ".";
  }
}

}  // namespace korvane::platform
