/*
 * Implements RegistryKey on the filesystem: a key is a folder, and a value is a file that is read
 * whole and written truncated. Subkeys are listed and sorted again on every count or index query,
 * so an index only holds while the folder stays unchanged. Failures become nullopt or false, never
 * exceptions, with a warning logged for a value that is a folder or cannot be read.
 */
#include "platform/common/registry_key.hpp"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/common/log.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

// Links to folders count as subkeys because the entry test follows links; an error ends the
// listing with whatever was gathered, possibly nothing, sorted by bytes.
std::vector<std::string> SubKeyNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) names.push_back(Utf8OfPath(it->path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

RegistryKey RegistryKey::SubKey(std::string_view name) const {
  return RegistryKey(folder_ / PathOfUtf8(name));
}

bool RegistryKey::Exists() const {
  std::error_code error;
  return fs::is_directory(folder_, error);
}

std::size_t RegistryKey::SubKeyCount() const {
  return SubKeyNames(folder_).size();
}

std::optional<std::string> RegistryKey::SubKeyName(std::size_t index) const {
  const std::vector<std::string> names = SubKeyNames(folder_);
  if (index >= names.size()) return std::nullopt;
  return names[index];
}

fs::path RegistryKey::ValueFile(std::string_view name) const {
  // The default value, named by an empty string, is kept in the file "@".
  return folder_ / PathOfUtf8(name.empty() ? std::string_view("@") : name);
}

std::optional<std::string> RegistryKey::StringValue(std::string_view name) const {
  const fs::path file = ValueFile(name);
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // A folder of the value's name (made with the key's by one "mkdir -p")
  // opens, and then its read fails; the stream library throws that, and
  // nothing may escape a driver.
  std::error_code error;
  if (fs::is_directory(file, error)) {
    Log(LogLevel::kWarning, "the value " + Utf8OfPath(file) + " is a folder; it counts as absent");
    return std::nullopt;
  }
  std::string value;
  try {
    value.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& failure) {
    Log(LogLevel::kWarning, "cannot read the value " + Utf8OfPath(file) + ": " + failure.what() +
                                "; it counts as absent");
    return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  // Only one trailing break is dropped: "1\r\n" and "1\n" both give "1", while "a\n\n" gives
  // "a\n".
  if (value.ends_with("\r\n")) {
    value.resize(value.size() - 2);
  } else if (value.ends_with('\n')) {
    value.pop_back();
  }
  return value;
}

bool RegistryKey::SetStringValue(std::string_view name, std::string_view value) const {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) return false;
  // Any earlier value is truncated; if the file cannot be opened, the write and the flush fail, so
  // false is returned.
  std::ofstream out(ValueFile(name), std::ios::binary | std::ios::trunc);
  out.write(value.data(), static_cast<std::streamsize>(value.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace korvane::platform
