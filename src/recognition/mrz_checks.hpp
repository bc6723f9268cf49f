// The machine-readable-zone checks: each counts the defects of a message's
// lines (wrong lengths, check digits that do not match, missing parts) and
// adds them to the counter. They work on copies and change nothing.
//
// Each check takes its lines from the end of the list; lines before the
// zone are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

using MessageLines = std::vector<std::u16string>;

void CheckIdCardMrz(const MessageLines& lines, std::int32_t& defects);
void CheckPassportMrz(const MessageLines& lines, std::int32_t& defects);
void CheckVehicleMrz(const MessageLines& lines, std::int32_t& defects);
void CheckBulgarianIdMrz(const MessageLines& lines, std::int32_t& defects);

}  // namespace korvane
