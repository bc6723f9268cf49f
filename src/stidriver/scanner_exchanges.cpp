/*
 * Implements the status, clear and button exchanges as query writes answered by one-byte reads.
 * Each exchange runs under the device object's own LockDevice and UnLockDevice, so it is
 * serialised with every other user of the device lock.
 */
#include "stidriver/scanner_exchanges.hpp"

namespace korvane::stidriver {
namespace {

constexpr std::uint8_t kStatusQuery[] = {0x01, 0x07, 0x00, 0x01};
constexpr std::uint8_t kButtonQuery[] = {0x01, 0x02, 0x00, 0x01};
constexpr std::uint8_t kStatusClear[] = {0x00, 0x07, 0x00, 0x01, 0x00};

// Sends a query and reads its one-byte answer; the lock is the caller's.
HRESULT Query(IStiUSD& device, const std::uint8_t (&query)[4], std::uint8_t& answer) {
  if (const HRESULT hr = device.RawWriteData(query, sizeof query, nullptr); platform::Failed(hr))
    return hr;
  std::uint32_t count = 1;
  return device.RawReadData(&answer, &count, nullptr);
}

HRESULT SendWakeUp(IStiUSD& device) {
  std::uint8_t data = 0x00;
  // One byte of value 0, at offset 1 in bank 3, going by the IO_BLOCK fields.
  IO_BLOCK block;
  block.uOffset = 1;
  block.uLength = 1;
  block.pbyData = &data;
  block.uIndex = 3;
  if (const HRESULT hr = device.LockDevice(); platform::Failed(hr)) return hr;
  const HRESULT hr = device.RawWriteCommand(&block, 1, nullptr);
  device.UnLockDevice();
  return hr;
}

}  // namespace

HRESULT ReadStatus(IStiUSD& device, std::uint8_t& status) {
  if (const HRESULT hr = device.LockDevice(); platform::Failed(hr)) return hr;
  const HRESULT hr = Query(device, kStatusQuery, status);
  device.UnLockDevice();
  return hr;
}

HRESULT ClearStatus(IStiUSD& device, bool remoteWakeup, bool& condition) {
  condition = false;
  if (const HRESULT hr = device.LockDevice(); platform::Failed(hr)) return hr;
  HRESULT last = platform::S_OK;
  // Each pass queries the status; a failed query simply tries again, and a byte with neither
  // kStatusCondition bit set ends the loop. Example: status 0x20 sets `condition` and sends the
  // clear write, and a following 0x00 breaks out.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::uint8_t status = 0;
    last = Query(device, kStatusQuery, status);
    if (platform::Failed(last)) continue;
    if ((status & kStatusCondition) == 0) break;
    condition = true;
    last = device.RawWriteData(kStatusClear, sizeof kStatusClear, nullptr);
  }
  device.UnLockDevice();
  // `last` holds the result of the final query or clear write. The wake-up write follows only when
  // it succeeded, and takes the lock again.
  if (platform::Failed(last)) return last;
  return remoteWakeup ? SendWakeUp(device) : platform::S_OK;
}

HRESULT ReadButtons(IStiUSD& device, bool polling, std::uint8_t& buttons) {
  buttons = 0;
  if (!polling) return platform::S_OK;
  if (const HRESULT hr = device.LockDevice(); platform::Failed(hr)) return hr;
  const HRESULT hr = Query(device, kButtonQuery, buttons);
  device.UnLockDevice();
  return hr;
}

}  // namespace korvane::stidriver
