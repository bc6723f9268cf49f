// The USB devices present, and whether a known document reader is among
// them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvane {

class UsbConnDev {
 public:
  virtual ~UsbConnDev() = default;

  const std::u16string& description() const { return description_; }
  const std::u16string& product() const { return product_; }
  const std::u16string& vendor() const { return vendor_; }
  const std::u16string& interface() const { return interface_; }
  void SetDescription(std::u16string value) { description_ = std::move(value); }
  void SetProduct(std::u16string value) { product_ = std::move(value); }
  void SetVendor(std::u16string value) { vendor_ = std::move(value); }
  void SetInterface(std::u16string value) { interface_ = std::move(value); }

  // The interface token takes no part.
  friend bool operator==(const UsbConnDev& a, const UsbConnDev& b) {
    return a.description_ == b.description_ && a.product_ == b.product_ && a.vendor_ == b.vendor_;
  }

  // The VID_, PID_ and MI_ tokens of an instance identifier such as
  // USB\VID_0DB5&PID_0120\5&1A2B3C4D&0&2 (case-sensitive; the last of a
  // kind wins).
  void SetTokensFromId(std::u16string_view instanceId);

 private:
  std::u16string description_;
  std::u16string product_;
  std::u16string vendor_;
  std::u16string interface_;
};

class UsbConnDevList {
 public:
  virtual ~UsbConnDevList() = default;

  // A fresh snapshot from sysfs under `sysfsRoot`; the number of devices,
  // or -1 (and an empty list, the reason in `why` when it is given) when
  // the devices cannot be listed.
  int Enumerate(const std::filesystem::path& sysfsRoot = "/sys", std::string* why = nullptr);

  int Count() const { return static_cast<int>(devices_.size()); }
  const UsbConnDev& operator[](int i) const { return devices_[static_cast<size_t>(i)]; }
  // Instance identifiers, in the same order (for display).
  const std::u16string& Id(int i) const { return ids_[static_cast<size_t>(i)]; }
  // The serial ports of device i, an operator's choices for the port
  // setting: its device nodes under `devRoot` (/dev/ttyUSB0), each with
  // its stable /dev/serial/by-id links. Looked up when asked; the snapshot
  // itself does not look.
  std::vector<std::u16string> SerialPorts(int i,
                                          const std::filesystem::path& devRoot = "/dev") const;
  void Add(std::u16string instanceId, std::u16string description,
           std::filesystem::path sysfsPath = {});

 private:
  std::vector<UsbConnDev> devices_;
  std::vector<std::u16string> ids_;
  std::vector<std::filesystem::path> sysfsPaths_;
};

// The index of the known-reader entry (0 or 1) that the first matching
// device matches, or -1 when no known reader is present.
int FindKnownReader(const UsbConnDevList& list);

}  // namespace korvane
