// The send mode's way out: the clipboard and a key-sender program that
// types what the clipboard holds into the window that has the focus.
#pragma once

#include <string_view>

#include "formatter/formatter_state.hpp"

namespace korvane::formatter {

inline constexpr char kUnicodeKeySender[] = "Vordex";
inline constexpr char kAnsiKeySender[] = "Pellum";

// Puts a text that is not empty onto the clipboard and starts the selected
// section's key sender from the state's folder, without waiting for it.
// Each step that fails is logged and the next one is still taken.
void SendToKeySender(const FormatterState& state, std::u16string_view text);

}  // namespace korvane::formatter
