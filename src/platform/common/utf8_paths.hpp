// Paths and UTF-8 text. Our text is UTF-8 (or UTF-16 in memory), but a
// std::filesystem::path built from a std::string, or turned back into one
// with string(), takes the narrow text in the C library's encoding: on
// Windows that is the locale's (byte by byte by default, so a UTF-8
// "Шаблони" names a folder "Ð¨Ð°Ð±Ð»Ð¾Ð½Ð¸") or the ANSI code page, never
// UTF-8. Every path made from text, and every path put into text, goes
// through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::platform {

// The path that UTF-8 text names. Where paths are bytes (POSIX) the bytes
// are taken as they are, invalid sequences included, so any file name
// stays reachable; where they are UTF-16 (Windows) an invalid sequence
// becomes U+FFFD. Never throws.
std::filesystem::path PathOfUtf8(std::string_view utf8);

// The path as UTF-8 text, for messages, logs and output: the bytes as they
// are on POSIX, the UTF-16 name converted on Windows (an unpaired surrogate
// becomes U+FFFD). Never throws.
std::string Utf8OfPath(const std::filesystem::path& path);

}  // namespace korvane::platform
