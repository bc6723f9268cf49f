// A scanner on USB through libusb: the first interface's bulk pipes carry
// reads and writes, register requests go to the control pipe as vendor
// requests, and the pipe requests are answered from the endpoints. Every
// transfer is asynchronous; one thread per device file handles libusb's
// events and is woken to end.
#include "platform/posix/usb_device_file.hpp"

#include <libusb.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "platform/common/log.hpp"
#include "platform/common/thread_name.hpp"
#include "platform/common/transfer_completion.hpp"

namespace korvane::platform {
namespace {

// Maps the status of a finished transfer to the platform's error codes; stalls, overflows and
// other errors become a general failure.
std::uint32_t ErrorOfStatus(libusb_transfer_status status) {
  switch (status) {
    case LIBUSB_TRANSFER_COMPLETED:
      return kErrorSuccess;
    case LIBUSB_TRANSFER_TIMED_OUT:
      return kErrorSemTimeout;
    case LIBUSB_TRANSFER_CANCELLED:
      return kErrorOperationAborted;
    case LIBUSB_TRANSFER_NO_DEVICE:
      return kErrorDeviceNotConnected;
    default:
      return kErrorGenFailure;
  }
}

// Maps the return codes of libusb calls (open, claim, submit, clear halt); any code not listed
// becomes a general failure.
std::uint32_t ErrorOfCode(int code) {
  switch (code) {
    case LIBUSB_SUCCESS:
      return kErrorSuccess;
    case LIBUSB_ERROR_ACCESS:
      return kErrorAccessDenied;
    case LIBUSB_ERROR_NO_DEVICE:
      return kErrorDeviceNotConnected;
    case LIBUSB_ERROR_NOT_FOUND:
      return kErrorFileNotFound;
    case LIBUSB_ERROR_BUSY:
      return kErrorNotReady;
    case LIBUSB_ERROR_TIMEOUT:
      return kErrorSemTimeout;
    case LIBUSB_ERROR_INVALID_PARAM:
      return kErrorInvalidParameter;
    default:
      return kErrorGenFailure;
  }
}

// A transfer in libusb's hands until its callback.
class UsbTransferState {
 public:
  // Complete clears transfer_ under the same mutex that Cancel holds, and the callback frees the
  // transfer only after Complete, so Cancel never hands libusb a transfer that has been freed.
  void Started(libusb_transfer* transfer) {
    std::lock_guard lock(mutex_);
    transfer_ = transfer;
  }
  void Complete(DeviceReply reply) {
    {
      std::lock_guard lock(mutex_);
      transfer_ = nullptr;
    }
    completion_.Complete(std::move(reply));
  }
  // Only asks libusb to cancel; the result still arrives through the callback, normally with the
  // cancelled status that maps to kErrorOperationAborted.
  void Cancel() {
    std::lock_guard lock(mutex_);
    if (transfer_ != nullptr) libusb_cancel_transfer(transfer_);
  }
  TransferCompletion& Completion() { return completion_; }

 private:
  std::mutex mutex_;
  libusb_transfer* transfer_ = nullptr;
  TransferCompletion completion_;
};

class UsbTransfer final : public DeviceTransfer {
 public:
  explicit UsbTransfer(std::shared_ptr<UsbTransferState> state) : state_(std::move(state)) {}
  bool WaitFor(std::chrono::milliseconds timeout) override {
    return state_->Completion().WaitFor(timeout);
  }
  void Cancel() override { state_->Cancel(); }
  DeviceReply Result() override { return state_->Completion().Result(); }

 private:
  std::shared_ptr<UsbTransferState> state_;
};

// An endpoint address of 0 means none was found; the packet sizes are the endpoints'
// wMaxPacketSize values.
struct Endpoints {
  int interface = 0;
  unsigned char bulkIn = 0;
  unsigned char bulkOut = 0;
  unsigned char interruptIn = 0;
  std::uint32_t bulkInPacket = 0;
  std::uint32_t bulkOutPacket = 0;
  std::uint32_t interruptPacket = 0;
};

// The pipes of the first interface's first setting.
bool FindEndpoints(libusb_device* device, Endpoints& found) {
  libusb_config_descriptor* config = nullptr;
  if (libusb_get_active_config_descriptor(device, &config) != 0) return false;
  // Only the first setting of the first interface is read, and only the first endpoint of each
  // kind is kept.
  if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
    const libusb_interface_descriptor& setting = config->interface[0].altsetting[0];
    found.interface = setting.bInterfaceNumber;
    for (int i = 0; i < setting.bNumEndpoints; ++i) {
      const libusb_endpoint_descriptor& endpoint = setting.endpoint[i];
      const int type = endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
      const bool in = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0;
      if (type == LIBUSB_TRANSFER_TYPE_BULK && in && found.bulkIn == 0) {
        found.bulkIn = endpoint.bEndpointAddress;
        found.bulkInPacket = endpoint.wMaxPacketSize;
      } else if (type == LIBUSB_TRANSFER_TYPE_BULK && !in && found.bulkOut == 0) {
        found.bulkOut = endpoint.bEndpointAddress;
        found.bulkOutPacket = endpoint.wMaxPacketSize;
      } else if (type == LIBUSB_TRANSFER_TYPE_INTERRUPT && in && found.interruptIn == 0) {
        found.interruptIn = endpoint.bEndpointAddress;
        found.interruptPacket = endpoint.wMaxPacketSize;
      }
    }
  }
  libusb_free_config_descriptor(config);
  // Succeeds only when both bulk pipes exist; the interrupt pipe is optional.
  return found.bulkIn != 0 && found.bulkOut != 0;
}

// A port with a bus number (0 or more) names one device by bus and address; otherwise any device
// with the vendor and product ids matches, and the open loop takes the first one that also passes
// its serial, pipe and claim checks.
bool Matches(libusb_device* device, const UsbPortName& port) {
  if (port.bus >= 0)
    return libusb_get_bus_number(device) == port.bus &&
           libusb_get_device_address(device) == port.address;
  libusb_device_descriptor descriptor{};
  if (libusb_get_device_descriptor(device, &descriptor) != 0) return false;
  return descriptor.idVendor == port.vendor && descriptor.idProduct == port.product;
}

// Empty when the device has no serial string or it cannot be read; the returned length bounds the
// copied text.
std::string SerialOf(libusb_device_handle* handle, libusb_device* device) {
  libusb_device_descriptor descriptor{};
  if (libusb_get_device_descriptor(device, &descriptor) != 0 || descriptor.iSerialNumber == 0)
    return "";
  unsigned char text[256] = {};
  const int length =
      libusb_get_string_descriptor_ascii(handle, descriptor.iSerialNumber, text, sizeof text);
  return length > 0 ? std::string(reinterpret_cast<char*>(text), static_cast<std::size_t>(length))
                    : "";
}

class UsbDeviceFile final : public DeviceFile {
 public:
  UsbDeviceFile(libusb_context* context, libusb_device_handle* handle, Endpoints endpoints)
      : context_(context), handle_(handle), endpoints_(endpoints) {
    // The event thread runs every libusb callback, Completed included, until the destructor sets
    // stopping_ and interrupts it.
    events_ = std::thread([this] {
      NameThisThread(kDeviceThreadName);
      while (!stopping_)
        libusb_handle_events(context_);
    });
  }
  // Order matters: in-flight transfers are cancelled and waited for while the event thread still
  // runs to deliver their callbacks, each for up to 24 hours; only then is stopping_ set and the
  // handler interrupted so libusb_handle_events returns, and after the join the interface, handle
  // and context are released.
  ~UsbDeviceFile() override {
    // Transfers still out are given up and waited for: their buffers live
    // until libusb calls back.
    std::set<std::shared_ptr<UsbTransferState>> left;
    {
      std::lock_guard lock(mutex_);
      // A copy, because Completed erases from inFlight_ under mutex_ on the event thread; waiting
      // while holding the lock would block that callback.
      left = inFlight_;
    }
    for (const auto& state : left) {
      state->Cancel();
      state->Completion().WaitFor(std::chrono::hours(24));
    }
    stopping_ = true;
    libusb_interrupt_event_handler(context_);
    events_.join();
    libusb_release_interface(handle_, endpoints_.interface);
    libusb_close(handle_);
    libusb_exit(context_);
  }
  UsbDeviceFile(const UsbDeviceFile&) = delete;
  UsbDeviceFile& operator=(const UsbDeviceFile&) = delete;

  // A read allocates outputSize bytes for the data to come, a write sends the request's input, and
  // a control request is translated by Control; any other kind fails as an invalid function.
  std::unique_ptr<DeviceTransfer> Submit(DeviceRequest request) override {
    switch (request.kind) {
      case DeviceRequestKind::kRead:
        return Bulk(endpoints_.bulkIn, std::vector<std::uint8_t>(request.outputSize));
      case DeviceRequestKind::kWrite:
        return Bulk(endpoints_.bulkOut, std::move(request.input));
      case DeviceRequestKind::kControl:
        return Control(request);
    }
    return CompletedTransfer(FailedReply(kErrorInvalidFunction));
  }

 private:
  // One per transfer, passed to libusb as user_data; Completed deletes it, or Start does when
  // libusb refuses the transfer.
  struct Submitted {
    UsbDeviceFile* file;
    std::shared_ptr<UsbTransferState> state;
    bool control;
  };

  // Runs on the event thread. A control transfer's direction comes from bmRequestType in setup
  // byte 0, and its data follows the 8-byte setup, with actual_length counting only that data. The
  // state leaves inFlight_ before it completes, and the buffer from new[] is freed here along with
  // the transfer.
  static void LIBUSB_CALL Completed(libusb_transfer* transfer) {
    auto* submitted = static_cast<Submitted*>(transfer->user_data);
    DeviceReply reply;
    reply.error = ErrorOfStatus(transfer->status);
    reply.transferred = static_cast<std::uint32_t>(transfer->actual_length);
    const bool in = submitted->control ? (transfer->buffer[0] & LIBUSB_ENDPOINT_IN) != 0
                                       : (transfer->endpoint & LIBUSB_ENDPOINT_IN) != 0;
    if (in) {
      const unsigned char* data =
          submitted->control ? libusb_control_transfer_get_data(transfer) : transfer->buffer;
      reply.output.assign(data, data + transfer->actual_length);
    }
    {
      std::lock_guard lock(submitted->file->mutex_);
      submitted->file->inFlight_.erase(submitted->state);
    }
    submitted->state->Complete(std::move(reply));
    delete[] transfer->buffer;
    libusb_free_transfer(transfer);
    delete submitted;
  }

  // The state enters inFlight_ and records the transfer before submitting, because the callback
  // may run on the event thread as soon as libusb accepts it. If libusb refuses, all of that is
  // undone and the caller still gets a transfer, already completed with the mapped error.
  std::unique_ptr<DeviceTransfer> Start(libusb_transfer* transfer, bool control) {
    auto state = std::make_shared<UsbTransferState>();
    transfer->user_data = new Submitted{this, state, control};
    transfer->callback = &Completed;
    {
      std::lock_guard lock(mutex_);
      inFlight_.insert(state);
    }
    state->Started(transfer);
    if (const int result = libusb_submit_transfer(transfer); result != 0) {
      Log(LogLevel::kError, std::string("USB transfer refused: ") + libusb_error_name(result));
      {
        std::lock_guard lock(mutex_);
        inFlight_.erase(state);
      }
      delete static_cast<Submitted*>(transfer->user_data);
      delete[] transfer->buffer;
      libusb_free_transfer(transfer);
      state->Complete(FailedReply(ErrorOfCode(result)));
    }
    return std::make_unique<UsbTransfer>(state);
  }

  std::unique_ptr<DeviceTransfer> Bulk(unsigned char endpoint, std::vector<std::uint8_t> data) {
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (transfer == nullptr) return CompletedTransfer(FailedReply(kErrorGenFailure));
    // At least one byte, so an empty transfer still has a buffer; for a read the copied data is
    // only zero filler.
    auto* buffer = new unsigned char[std::max<std::size_t>(data.size(), 1)];
    std::memcpy(buffer, data.data(), data.size());
    // No time-out of libusb's own: the caller waits and cancels.
    libusb_fill_bulk_transfer(transfer, handle_, endpoint, buffer, static_cast<int>(data.size()),
                              nullptr, nullptr, 0);
    return Start(transfer, false);
  }

  std::unique_ptr<DeviceTransfer> Control(const DeviceRequest& request) {
    const auto& in = request.input;
    switch (request.code) {
      case kIoctlReadRegisters:
      case kIoctlWriteRegisters: {
        if (in.size() < 4) return CompletedTransfer(FailedReply(kErrorInvalidParameter));
        const bool read = request.code == kIoctlReadRegisters;
        // value and index are little-endian in the first four input bytes: input 10 00 02 00 gives
        // value 0x0010 and index 0x0002. A write sends the remaining bytes, a read asks for
        // outputSize bytes, and a length of 0 or 1 uses the single-register request.
        const auto value = static_cast<std::uint16_t>(in[0] | in[1] << 8);
        const auto index = static_cast<std::uint16_t>(in[2] | in[3] << 8);
        const std::size_t length = read ? request.outputSize : in.size() - 4;
        // The scanner driver's vendor requests: 0x04 for a block, 0x0C for one register.
        const auto code = static_cast<std::uint8_t>(length > 1 ? 0x04 : 0x0C);
        libusb_transfer* transfer = libusb_alloc_transfer(0);
        if (transfer == nullptr) return CompletedTransfer(FailedReply(kErrorGenFailure));
        // Setup packet first, then the data stage, as libusb's control transfers expect.
        auto* buffer = new unsigned char[LIBUSB_CONTROL_SETUP_SIZE + length];
        // Vendor requests to the device, in (0xC0) or out (0x40).
        libusb_fill_control_setup(buffer, read ? 0xC0 : 0x40, code, value, index,
                                  static_cast<std::uint16_t>(length));
        if (!read) std::memcpy(buffer + LIBUSB_CONTROL_SETUP_SIZE, in.data() + 4, length);
        libusb_fill_control_transfer(transfer, handle_, buffer, nullptr, nullptr, 0);
        return Start(transfer, true);
      }
      case kIoctlResetPipe: {
        // Which pipes: 0 the event pipe, 1 reading, 2 writing, 3 all.
        const std::uint32_t pipes = in.empty() ? 3 : in[0];
        int result = 0;
        if ((pipes == 0 || pipes == 3) && endpoints_.interruptIn != 0 && result == 0)
          result = libusb_clear_halt(handle_, endpoints_.interruptIn);
        if ((pipes == 1 || pipes == 3) && result == 0)
          result = libusb_clear_halt(handle_, endpoints_.bulkIn);
        if ((pipes == 2 || pipes == 3) && result == 0)
          result = libusb_clear_halt(handle_, endpoints_.bulkOut);
        return CompletedTransfer(FailedReply(ErrorOfCode(result)));
      }
      case kIoctlGetChannelAlignRequest: {
        // Packs the interrupt, bulk-in and bulk-out packet sizes as three little-endian 32-bit
        // words, 12 bytes, then cuts to outputSize: with outputSize 8 only the interrupt and
        // bulk-in sizes are returned.
        DeviceReply reply;
        for (const std::uint32_t word :
             {endpoints_.interruptPacket, endpoints_.bulkInPacket, endpoints_.bulkOutPacket}) {
          for (int shift = 0; shift < 32; shift += 8)
            reply.output.push_back(static_cast<std::uint8_t>(word >> shift));
        }
        reply.output.resize(std::min<std::size_t>(reply.output.size(), request.outputSize));
        reply.transferred = static_cast<std::uint32_t>(reply.output.size());
        return CompletedTransfer(reply);
      }
      default:
        return CompletedTransfer(FailedReply(kErrorInvalidFunction));
    }
  }

  libusb_context* context_;
  libusb_device_handle* handle_;
  Endpoints endpoints_;
  std::atomic<bool> stopping_{false};
  std::thread events_;
  std::mutex mutex_;
  std::set<std::shared_ptr<UsbTransferState>> inFlight_;
};

}  // namespace

// Each open makes its own libusb context, which the device file exits on destruction.
std::unique_ptr<DeviceFile> OpenUsbDeviceFile(const UsbPortName& port, std::uint32_t& error) {
  libusb_context* context = nullptr;
  if (const int result = libusb_init(&context); result != 0) {
    Log(LogLevel::kError, std::string("libusb: ") + libusb_error_name(result));
    error = kErrorNotReady;
    return nullptr;
  }
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(context, &list);
  libusb_device_handle* handle = nullptr;
  Endpoints endpoints;
  // Stays not found unless a matching device fails to open or claim, in which case the last such
  // failure is reported.
  error = kErrorFileNotFound;
  // Stops at the first device that opens, passes the checks and is claimed.
  for (ssize_t i = 0; i < count && handle == nullptr; ++i) {
    if (!Matches(list[i], port)) continue;
    libusb_device_handle* opened = nullptr;
    if (const int result = libusb_open(list[i], &opened); result != 0) {
      Log(LogLevel::kError,
          std::string("cannot open the scanner on USB: ") + libusb_error_name(result));
      error = ErrorOfCode(result);
      continue;
    }
    // With a serial given, a matching device whose serial differs is skipped.
    if (!port.serial.empty() && SerialOf(opened, list[i]) != port.serial) {
      libusb_close(opened);
      continue;
    }
    if (!FindEndpoints(list[i], endpoints)) {
      Log(LogLevel::kError, "the USB device has no bulk pipes to talk to");
      error = kErrorInvalidFunction;
      libusb_close(opened);
      continue;
    }
    // Lets the claim take the interface from a kernel driver bound to it.
    libusb_set_auto_detach_kernel_driver(opened, 1);
    if (const int result = libusb_claim_interface(opened, endpoints.interface); result != 0) {
      Log(LogLevel::kError,
          std::string("cannot claim the scanner's interface: ") + libusb_error_name(result));
      error = ErrorOfCode(result);
      libusb_close(opened);
      continue;
    }
    handle = opened;
  }
  // The list is allocated, NULL-terminated, even when no device is on the bus.
  if (list != nullptr) libusb_free_device_list(list, 1);
  // With no device, the context is exited here because no device file takes it.
  if (handle == nullptr) {
    libusb_exit(context);
    return nullptr;
  }
  error = kErrorSuccess;
  return std::make_unique<UsbDeviceFile>(context, handle, endpoints);
}

}  // namespace korvane::platform
