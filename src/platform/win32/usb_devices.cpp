// The USB devices present, through SetupAPI and the configuration manager:
// every present device of the "USB" enumerator, whatever its setup class,
// with its instance identifier (USB\VID_0DB5&PID_0120\5&1A2B3C4D&0&2) and
// the description from the device registry.
#include "platform/common/usb_devices.hpp"

#include <windows.h>
// SetupAPI and the configuration manager need the full headers.
#include <cfgmgr32.h>
#include <setupapi.h>

#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

class DeviceSet {
 public:
  explicit DeviceSet(HDEVINFO set) : set_(set) {}
  ~DeviceSet() {
    if (set_ != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(set_);
  }
  DeviceSet(const DeviceSet&) = delete;
  DeviceSet& operator=(const DeviceSet&) = delete;
  HDEVINFO get() const { return set_; }
  bool Valid() const { return set_ != INVALID_HANDLE_VALUE; }

 private:
  HDEVINFO set_;
};

}  // namespace

// `sysfsRoot` has no meaning here: the system knows its devices. Each
// device's instance identifier stands where Linux has its sysfs entry.
std::optional<std::vector<UsbDeviceInfo>> EnumerateUsbDevices(const std::filesystem::path&,
                                                              std::string* why) {
  DeviceSet set(SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES));
  if (!set.Valid()) {
    if (why != nullptr) *why = "SetupDiGetClassDevsW: " + WindowsErrorText(GetLastError());
    return std::nullopt;
  }
  std::vector<UsbDeviceInfo> devices;
  for (DWORD index = 0;; ++index) {
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiEnumDeviceInfo(set.get(), index, &device)) break;
    wchar_t id[260] = {};
    if (CM_Get_Device_IDW(device.DevInst, id, static_cast<ULONG>(std::size(id)), 0) != CR_SUCCESS)
      continue;
    UsbDeviceInfo info;
    info.instanceId = Utf8FromWide(id);
    BYTE description[2048] = {};
    DWORD type = 0;
    if (SetupDiGetDeviceRegistryPropertyW(set.get(), &device, SPDRP_DEVICEDESC, &type, description,
                                          sizeof description - sizeof(wchar_t), nullptr) &&
        type == REG_SZ) {
      info.description = Utf8FromWide(reinterpret_cast<const wchar_t*>(description));
    }
    info.sysfsPath = id;
    devices.push_back(std::move(info));
  }
  return devices;
}

// The COM port a device provides: "PortName" of its device parameters.
std::vector<std::string> UsbSerialPorts(const std::filesystem::path& instanceId,
                                        const std::filesystem::path&) {
  DeviceSet set(SetupDiCreateDeviceInfoList(nullptr, nullptr));
  if (!set.Valid()) return {};
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  if (!SetupDiOpenDeviceInfoW(set.get(), instanceId.c_str(), nullptr, 0, &device)) return {};
  HKEY key = SetupDiOpenDevRegKey(set.get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  wchar_t name[64] = {};
  DWORD size = sizeof name - sizeof(wchar_t);
  DWORD type = 0;
  std::vector<std::string> ports;
  if (RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) ==
          ERROR_SUCCESS &&
      type == REG_SZ)
    ports.push_back(Utf8FromWide(name));
  RegCloseKey(key);
  return ports;
}

}  // namespace korvane::platform
