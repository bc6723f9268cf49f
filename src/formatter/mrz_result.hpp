// The work of GetMRZResult: document fields from the zone lines, then the
// selected section rendered with them.
#pragma once

#include <string_view>

#include "formatter/formatter_state.hpp"
#include "formatter/template_engine.hpp"

namespace korvane::formatter {

void FormatMrzResult(FormatterState& state, std::u16string_view region, std::u16string_view address,
                     std::u16string_view mrz1, std::u16string_view mrz2, std::u16string_view mrz3,
                     DeliveryMode mode);

}  // namespace korvane::formatter
