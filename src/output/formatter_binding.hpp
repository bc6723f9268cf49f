// The program's one way into the formatter component: the text goes to
// Options.ini, a fresh "Tavlin.Tavliner" renders it with the document's
// zone lines, and is released again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "platform/common/desktop.hpp"

namespace korvane {

inline constexpr char kFormatterProgId[] = "Tavlin.Tavliner";
inline constexpr std::int32_t kGetMRZResultMember = 0x60030018;

struct ZoneLines {
  std::u16string_view line1, line2, line3;
};

// The folder from which the formatter reads Options.ini: the folder of the
// registered component, or the current directory when none is registered.
std::filesystem::path FormatterFolder();

// The formatter's text for `text` and the zone; empty when the component
// cannot be created or fails (nothing is shown then).
std::u16string RunFormatter(const tSettings& settings, std::u16string_view text,
                            const ZoneLines& zone, platform::Desktop& desktop);

}  // namespace korvane
