// The still-image driver interface between the imaging service (here
// sti-host) and a device driver: IStiUSD, which the driver implements, and
// IStiDeviceControl, which the service hands it. Layouts and values follow
// the published interface; handles are our platform's objects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/component.hpp"
#include "platform/common/event.hpp"
#include "platform/common/registry_key.hpp"

namespace korvane::stidriver {

using platform::GUID;
using platform::HRESULT;

// A notification handle: an event of the service, or null / invalid.
using HANDLE = platform::Event*;
inline HANDLE InvalidHandle() {
  return reinterpret_cast<HANDLE>(~std::uintptr_t{0});
}

constexpr HRESULT HresultFromWin32(std::uint32_t error) {
  return static_cast<std::int32_t>(error) <= 0
             ? static_cast<HRESULT>(error)
             : static_cast<HRESULT>((error & 0xFFFF) | 0x80070000u);
}

struct STI_USD_CAPS {
  std::uint32_t dwVersion = 0;
  std::uint32_t dwGenericCaps = 0;
};
inline constexpr std::uint32_t STI_GENCAP_NOTIFICATIONS = 0x00000001;

inline constexpr std::uint32_t STI_DEVSTATUS_ONLINE_STATE = 1;
inline constexpr std::uint32_t STI_DEVSTATUS_EVENTS_STATE = 2;
inline constexpr std::uint32_t STI_ONLINESTATE_OPERATIONAL = 0x00000001;
inline constexpr std::uint32_t STI_ONLINESTATE_BUSY = 0x00000100;
inline constexpr std::uint32_t STI_ONLINESTATE_POWER_SAVE = 0x00002000;
inline constexpr std::uint32_t STI_EVENTHANDLING_ENABLED = 0x00000001;
inline constexpr std::uint32_t STI_EVENTHANDLING_PENDING = 0x00000004;

struct STI_DEVICE_STATUS {
  std::uint32_t dwSize = sizeof(STI_DEVICE_STATUS);
  std::uint32_t StatusMask = 0;
  std::uint32_t dwOnlineState = 0;
  std::uint32_t dwHardwareStatusCode = 0;
  std::uint32_t dwEventHandlingState = 0;
  std::uint32_t dwPollingInterval = 0;
};

struct STI_ERROR_INFO {
  std::uint32_t dwSize = sizeof(STI_ERROR_INFO);
  std::uint32_t dwGenericError = 0;
  std::uint32_t dwVendorError = 0;
  char16_t szExtendedErrorText[255] = {};
};

struct STI_DIAG {
  std::uint32_t dwSize = sizeof(STI_DIAG);
  std::uint32_t dwBasicDiagCode = 0;
  std::uint32_t dwVendorDiagCode = 0;
  std::uint32_t dwStatusMask = 0;
  STI_ERROR_INFO sErrorInfo;
};
static_assert(offsetof(STI_DIAG, sErrorInfo) == 16);

struct STINOTIFY {
  std::uint32_t dwSize = 0;
  GUID guidNotificationCode;
  std::uint8_t abNotificationData[64] = {};
};
static_assert(sizeof(STINOTIFY) == 84);

// A register request: `uLength` bytes at register `uOffset`, `uIndex`
// selecting the register bank; `pbyData` is where they come from or go.
struct IO_BLOCK {
  std::uint32_t uOffset = 0;
  std::uint32_t uLength = 0;
  std::uint8_t* pbyData = nullptr;
  std::uint32_t uIndex = 0;
};

// An overlapped record: the event is set when the operation completes,
// and the byte count is stored here.
struct OVERLAPPED {
  std::uint32_t InternalHigh = 0;
  platform::Event* hEvent = nullptr;
};

struct IStiDeviceControl : platform::IUnknown {
  // The device's port name, at most `maxChars` characters with the ending 0.
  virtual HRESULT GetMyDevicePortName(char16_t* path, std::uint32_t maxChars) = 0;

 protected:
  ~IStiDeviceControl() = default;
};

struct IStiUSD : platform::IUnknown {
  virtual HRESULT Initialize(IStiDeviceControl* control, std::uint32_t stiVersion,
                             const platform::RegistryKey* parametersKey) = 0;
  virtual HRESULT GetCapabilities(STI_USD_CAPS* caps) = 0;
  virtual HRESULT GetStatus(STI_DEVICE_STATUS* status) = 0;
  virtual HRESULT DeviceReset() = 0;
  virtual HRESULT Diagnostic(STI_DIAG* diag) = 0;
  virtual HRESULT Escape(std::uint32_t code, const void* input, std::uint32_t inputSize,
                         void* output, std::uint32_t outputSize, std::uint32_t* returned) = 0;
  virtual HRESULT GetLastError(std::uint32_t* error) = 0;
  virtual HRESULT LockDevice() = 0;
  virtual HRESULT UnLockDevice() = 0;
  virtual HRESULT RawReadData(void* buffer, std::uint32_t* count, OVERLAPPED* overlapped) = 0;
  virtual HRESULT RawWriteData(const void* buffer, std::uint32_t count, OVERLAPPED* overlapped) = 0;
  virtual HRESULT RawReadCommand(IO_BLOCK* block, std::uint32_t* count, OVERLAPPED* overlapped) = 0;
  virtual HRESULT RawWriteCommand(IO_BLOCK* block, std::uint32_t count, OVERLAPPED* overlapped) = 0;
  virtual HRESULT SetNotificationHandle(HANDLE event) = 0;
  virtual HRESULT GetNotificationData(STINOTIFY* notify) = 0;
  virtual HRESULT GetLastErrorInfo(STI_ERROR_INFO* info) = 0;

 protected:
  ~IStiUSD() = default;
};

inline constexpr GUID IID_IStiUSD{
    0x0C9BB460, 0x51AC, 0x11D0, {0x90, 0xEA, 0x00, 0xAA, 0x00, 0x60, 0xF8, 0x6C}};
// The scanner-button driver's class.
inline constexpr GUID CLSID_VelmoraWiaDevice{
    0xCDF9C0D6, 0xFA7B, 0x4555, {0x82, 0x94, 0x96, 0x74, 0x72, 0xC9, 0xED, 0xFD}};
inline constexpr GUID GUID_NULL{};

inline constexpr HRESULT ERROR_NO_MORE_ITEMS_RESULT = HresultFromWin32(259);

}  // namespace korvane::stidriver
