// The POSIX tone outputs: the PC speaker through evdev, the terminal bell.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/common/beep.hpp"

namespace korvane::platform {

// The first event device under `devInput` that sounds tones (the pcspkr
// driver's) and that this user may write; null with the reason in `why`.
std::unique_ptr<ToneOutput> OpenPcSpeaker(const std::filesystem::path& devInput, std::string& why);

// The bell of the terminal on `fd`; null when `fd` is no terminal.
std::unique_ptr<ToneOutput> OpenTerminalBell(int fd);

}  // namespace korvane::platform
