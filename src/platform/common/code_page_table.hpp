// Where a single-byte code page's characters come from: the platform's own
// conversion tables.
#pragma once

#include <array>
#include <optional>

namespace korvane::platform {

// The UTF-16 unit of each of the 256 bytes of the code page named `name`
// ("CP1251", "CP1252", "CP437"); nullopt for a byte the code page leaves
// undefined. Throws std::runtime_error when there is no such code page.
std::array<std::optional<char16_t>, 256> ReadCodePageTable(const char* name);

}  // namespace korvane::platform
