// The input of a command: a file, or standard input when none is named.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::cli {

// All bytes of `path` ("" or "-" for standard input); nullopt when it
// cannot be read, with the reason in `error`.
std::optional<std::string> ReadInput(const std::string& path, std::string& error);

// The text of a UTF-8 file (a template, a key script): a byte-order mark
// that an editor put before it is no character of it, to be typed or to
// reach the formatter as "?".
std::u16string Utf8FileText(std::string_view bytes);

}  // namespace korvane::cli
