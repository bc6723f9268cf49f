// A sysfs tree of USB devices in a temporary folder, laid out as the kernel
// lays it out, for the USB presence code and the commands that take a sysfs
// root.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace korvane::test {

class FakeSysfs {
 public:
  // Device `name` (such as "1-2") with its ids (four hex digits each) and
  // `interfaces` interfaces; an empty `description` or `serial` is left out.
  void Device(const std::string& name, const std::string& vendor, const std::string& product,
              const std::string& description, int interfaces = 1, const std::string& serial = "");
  // Unplugs device `name` with its interfaces.
  void Remove(const std::string& name);

  std::filesystem::path Devices() const { return root_.path() / "bus" / "usb" / "devices"; }
  const std::filesystem::path& root() const { return root_.path(); }

 private:
  TempDir root_;
};

}  // namespace korvane::test
