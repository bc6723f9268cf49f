// A serial port name that outlives the pseudo-terminals behind it, as a
// reader's device name outlives the reader unplugged and plugged back in:
// a symbolic link in a temporary folder.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace korvane::test {

class PortName {
 public:
  explicit PortName(const std::string& device) { PointTo(device); }
  // Another device, or none (an empty name) while the reader is away.
  void PointTo(const std::string& device) {
    std::filesystem::remove(path());
    if (!device.empty()) std::filesystem::create_symlink(device, path());
  }
  std::string path() const { return (dir_ / "reader").string(); }

 private:
  TempDir dir_;
};

}  // namespace korvane::test
