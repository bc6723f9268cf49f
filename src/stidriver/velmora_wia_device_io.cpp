// The device object's operations on the scanner's device file: the raw
// reads and writes, the register commands, Escape and what is built on it.
#include <algorithm>
#include <cstring>

#include "stidriver/overlapped_transfer.hpp"
#include "stidriver/velmora_wia_device.hpp"

namespace korvane::stidriver {

using namespace korvane::platform;

namespace {

// Turns the device object's I/O calls into requests on the scanner's device file. Each entry point
// builds a DeviceRequest holding a kind, a control code, the number of bytes wanted back and any
// input bytes, then passes it to Transfer. It then copies no more than the caller's buffer holds
// from the DeviceReply. Transfer runs every request through OverlappedTransfer on deviceFile_ and
// stores the Win32 error it reports in lastError_. Escape and the four raw calls return the
// not-ready HRESULT when no device file is open, before checking their other arguments.
// DeviceReset and Diagnostic are built on Escape.
const HRESULT kNotReady = HresultFromWin32(kErrorNotReady);

// Builds a request with empty input, which callers append to. outputSize is the number of bytes
// the caller asks to get back, zero when none are wanted.
DeviceRequest Request(DeviceRequestKind kind, std::uint32_t code = 0,
                      std::uint32_t outputSize = 0) {
  DeviceRequest request;
  request.kind = kind;
  request.code = code;
  request.outputSize = outputSize;
  return request;
}

}  // namespace

// Sends the reset-pipe control code with the 32-bit value named allPipes as input and asks for no
// output. With no device file open, the not-ready result comes back from Escape unchanged.
HRESULT VelmoraWiaDevice::DeviceReset() {
  const std::uint32_t allPipes = 3;
  return Escape(kIoctlResetPipe, &allPipes, sizeof allPipes, nullptr, 0, nullptr);
}

// Probes the device with the channel-alignment request into three words and counts a first word of
// zero as failure. The error info is filled on every path except a null diag.
HRESULT VelmoraWiaDevice::Diagnostic(STI_DIAG* diag) {
  if (diag == nullptr) return E_INVALIDARG;
  // Zeroed first, so a reply shorter than four bytes leaves channel[0] at zero and the call fails.
  std::uint32_t channel[3] = {};
  HRESULT hr = Escape(kIoctlGetChannelAlignRequest, nullptr, 0, channel, sizeof channel, nullptr);
  if (!Failed(hr) && channel[0] != 0) {
    lastError_ = kErrorSuccess;
  } else {
    // A device that answers with no channel information is not well.
    if (!Failed(hr)) lastError_ = kErrorGenFailure;
    // E_FAIL also replaces the HRESULT of a failed Escape. The cause then lives only in
    // lastError_: either set by Transfer, or left from the previous call when the device file was
    // missing.
    hr = E_FAIL;
  }
  // Runs on both paths, after lastError_ has been settled for this call.
  GetLastErrorInfo(&diag->sErrorInfo);
  return hr;
}

// The only path to the device file. The error from OverlappedTransfer is stored even on success,
// so each transfer overwrites lastError_. deviceFile_ is dereferenced here, so every caller checks
// it for null first.
HRESULT VelmoraWiaDevice::Transfer(DeviceRequest request, OVERLAPPED* overlapped,
                                   DeviceReply& reply) {
  std::uint32_t error = kErrorSuccess;
  const HRESULT hr = OverlappedTransfer(*deviceFile_, std::move(request), overlapped, error, reply);
  lastError_ = error;
  return hr;
}

// Input is copied only when input is non-null, so a null input with a nonzero size sends no input
// bytes.
HRESULT VelmoraWiaDevice::Escape(std::uint32_t code, const void* input, std::uint32_t inputSize,
                                 void* output, std::uint32_t outputSize, std::uint32_t* returned) {
  if (deviceFile_ == nullptr) return kNotReady;
  DeviceRequest request = Request(DeviceRequestKind::kControl, code);
  if (input != nullptr) {
    const auto* bytes = static_cast<const std::uint8_t*>(input);
    request.input.assign(bytes, bytes + inputSize);
  }
  // A null output asks for zero bytes even if a size was passed, which keeps the memcpy below from
  // writing through null.
  const std::uint32_t wanted = output != nullptr ? outputSize : 0;
  request.outputSize = wanted;
  DeviceReply reply;
  const HRESULT hr = Transfer(std::move(request), nullptr, reply);
  if (Failed(hr)) return hr;
  // The reply may be longer or shorter than asked. For example, 12 wanted and 20 returned copies
  // 12; 12 wanted and 4 returned copies 4, and *returned gets that count. On failure *returned is
  // left untouched.
  const std::size_t got = std::min<std::size_t>(reply.output.size(), wanted);
  if (got > 0) std::memcpy(output, reply.output.data(), got);
  if (returned != nullptr) *returned = static_cast<std::uint32_t>(got);
  return hr;
}

// *count is the buffer capacity on the way in and the number of bytes read on the way out. The
// device is asked for that many, and no more than the smaller of capacity and reply is copied. On
// failure *count keeps its input value.
HRESULT VelmoraWiaDevice::RawReadData(void* buffer, std::uint32_t* count, OVERLAPPED* overlapped) {
  if (deviceFile_ == nullptr) return kNotReady;
  if (buffer == nullptr || count == nullptr) return E_INVALIDARG;
  DeviceReply reply;
  const HRESULT hr = Transfer(Request(DeviceRequestKind::kRead, 0, *count), overlapped, reply);
  if (Failed(hr)) return hr;
  const std::uint32_t got =
      std::min<std::uint32_t>(*count, static_cast<std::uint32_t>(reply.output.size()));
  std::memcpy(buffer, reply.output.data(), got);
  *count = got;
  return hr;
}

// A null buffer is accepted only with a count of zero, which sends a write with empty input. The
// reply is discarded, and only the HRESULT reaches the caller.
HRESULT VelmoraWiaDevice::RawWriteData(const void* buffer, std::uint32_t count,
                                       OVERLAPPED* overlapped) {
  if (deviceFile_ == nullptr) return kNotReady;
  if (buffer == nullptr && count > 0) return E_INVALIDARG;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  DeviceRequest request = Request(DeviceRequestKind::kWrite);
  if (count > 0) request.input.assign(bytes, bytes + count);
  DeviceReply reply;
  return Transfer(std::move(request), overlapped, reply);
}

namespace {

// The register block as the device file takes it: offset and index, then
// the bytes to write.
DeviceRequest RegisterRequest(std::uint32_t code, const IO_BLOCK& block) {
  DeviceRequest request = Request(DeviceRequestKind::kControl, code);
  // Each field becomes two bytes, low byte first, so only the low 16 bits of offset and index are
  // sent. For example, offset 0x1234 becomes 0x34 then 0x12. These four header bytes always come
  // before any data.
  for (const std::uint32_t field : {block.uOffset, block.uIndex}) {
    request.input.push_back(static_cast<std::uint8_t>(field));
    request.input.push_back(static_cast<std::uint8_t>(field >> 8));
  }
  return request;
}

}  // namespace

// Sends the offset and index header and asks for uLength bytes back into pbyData. A null pbyData
// is accepted only when uLength is zero. count is optional and, when given, receives the number of
// bytes actually copied.
HRESULT VelmoraWiaDevice::RawReadCommand(IO_BLOCK* block, std::uint32_t* count,
                                         OVERLAPPED* overlapped) {
  if (deviceFile_ == nullptr) return kNotReady;
  if (block == nullptr || (block->pbyData == nullptr && block->uLength > 0)) return E_INVALIDARG;
  DeviceRequest request = RegisterRequest(kIoctlReadRegisters, *block);
  request.outputSize = block->uLength;
  DeviceReply reply;
  const HRESULT hr = Transfer(std::move(request), overlapped, reply);
  if (Failed(hr)) return hr;
  const std::size_t got = std::min<std::size_t>(reply.output.size(), block->uLength);
  if (got > 0) std::memcpy(block->pbyData, reply.output.data(), got);
  if (count != nullptr) *count = static_cast<std::uint32_t>(got);
  return hr;
}

// The unnamed second parameter is ignored. The request carries the four-byte header followed by
// uLength bytes of pbyData, and the reply is discarded.
HRESULT VelmoraWiaDevice::RawWriteCommand(IO_BLOCK* block, std::uint32_t, OVERLAPPED* overlapped) {
  if (deviceFile_ == nullptr) return kNotReady;
  if (block == nullptr || (block->pbyData == nullptr && block->uLength > 0)) return E_INVALIDARG;
  DeviceRequest request = RegisterRequest(kIoctlWriteRegisters, *block);
  request.input.insert(request.input.end(), block->pbyData, block->pbyData + block->uLength);
  DeviceReply reply;
  return Transfer(std::move(request), overlapped, reply);
}

}  // namespace korvane::stidriver
