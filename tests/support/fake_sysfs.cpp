/*
 * Builds USB device entries as flat folders directly under Devices(). Each entry has id files that
 * end in a newline. Each interface gets a sibling folder named "name:1.N". Remove deletes the
 * device folder and every entry whose name starts with the device name and a colon, so the
 * interfaces go with it.
 */
#include "support/fake_sysfs.hpp"

namespace korvane::test {

namespace fs = std::filesystem;

void FakeSysfs::Device(const std::string& name, const std::string& vendor,
                       const std::string& product, const std::string& description, int interfaces,
                       const std::string& serial) {
  const fs::path entry = Devices() / name;
  fs::create_directories(entry);
  WriteFileBytes(entry / "idVendor", vendor + "\n");
  WriteFileBytes(entry / "idProduct", product + "\n");
  // The count gets a leading space, so for 2 the file holds " 2\n" and a reader must trim it
  // before parsing.
  WriteFileBytes(entry / "bNumInterfaces", " " + std::to_string(interfaces) + "\n");
  if (!description.empty()) WriteFileBytes(entry / "product", description + "\n");
  if (!serial.empty()) WriteFileBytes(entry / "serial", serial + "\n");
  for (int i = 0; i < interfaces; ++i) {
    const fs::path interface = Devices() / (name + ":1." + std::to_string(i));
    fs::create_directories(interface);
    // Interface 3 is written as "03\n".
    WriteFileBytes(interface / "bInterfaceNumber", "0" + std::to_string(i) + "\n");
  }
}

void FakeSysfs::Remove(const std::string& name) {
  for (const auto& entry : fs::directory_iterator(Devices())) {
    const std::string entryName = entry.path().filename().string();
    // Matching on name plus ":" removes "1-2:1.0" along with "1-2", but leaves the device "1-2.1"
    // in place.
    if (entryName == name || entryName.starts_with(name + ":")) fs::remove_all(entry.path());
  }
}

}  // namespace korvane::test
