// The program's one way into the formatter component: the text goes to
// Options.ini, a fresh "Tavlin.Tavliner" renders it with the document's
// zone lines, and is released again.
#pragma once

#include <filesystem>
#include <functional>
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

// The formatter's text for `text` and the zone; empty when the component
// cannot be created or fails (nothing is shown then; the cause is logged),
// and when Options.ini cannot be written beside it (its message is shown;
// the component is not called, as it would read an older Options.ini).
// The component is loaded first, and Options.ini written beside it (in the
// current directory when none is registered; nowhere when the registered
// library is no component that loads); it stays locked from its writing
// until the new instance has read it.
std::u16string RunFormatter(const tSettings& settings, std::u16string_view text,
                            const ZoneLines& zone, platform::Desktop& desktop);

// Told after each attempt of RunFormatter to create the component: an empty
// text when it was created, else why not ("0x800401F8 (library not found or
// not loadable): ..."). A delivery itself shows nothing when the formatter
// is missing; the programs tell it once through FormatterFailureNotice.
// Called on the delivering thread; an empty function stops the calls.
using FormatterCreationWatcher = std::function<void(const std::string& failure)>;
void WatchFormatterCreation(FormatterCreationWatcher watcher);

}  // namespace korvane
