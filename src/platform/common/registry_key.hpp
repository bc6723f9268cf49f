// A small registry of keys and string values kept in a folder tree, where a
// device's parameters live: a key is a folder, its subkeys are its
// subfolders, and each string value is a file named after the value, its
// content the value ("@" holds the key's default value). One line break at
// the end of a value file is not part of the value, so values can be
// written with echo.
//
//   params/DeviceData/Polling          1
//   params/Events/Event3/@             Scan button
//   params/Events/Event3/GUID          {A6C5A715-8C6E-11D2-977A-0000F87A926F}
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform {

class RegistryKey {
 public:
  explicit RegistryKey(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The key's folder exists.
  bool Exists() const;
  const std::filesystem::path& Folder() const { return folder_; }

  RegistryKey SubKey(std::string_view name) const;
  // How many subkeys the key has now.
  std::size_t SubKeyCount() const;
  // The name of the subkey at `index` in enumeration order (by name, as
  // bytes); nullopt past the end or when the key cannot be read.
  std::optional<std::string> SubKeyName(std::size_t index) const;

  // The value `name` ("" for the default value); nullopt when absent.
  std::optional<std::string> StringValue(std::string_view name) const;
  // Writes the value, making the key when missing; false when it fails.
  bool SetStringValue(std::string_view name, std::string_view value) const;

 private:
  std::filesystem::path ValueFile(std::string_view name) const;

  std::filesystem::path folder_;
};

}  // namespace korvane::platform
