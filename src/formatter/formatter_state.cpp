#include "formatter/formatter_state.hpp"

namespace korvane::formatter {

// Each thread gets its own FormatterState, created on first use.
FormatterState& ThreadFormatterState() {
  thread_local FormatterState state;
  return state;
}

}  // namespace korvane::formatter
