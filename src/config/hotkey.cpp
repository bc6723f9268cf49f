/*
 * Saving rewrites `text` itself, so "None" stays afterwards.
 */
#include "config/hotkey.hpp"

namespace korvane {

const std::u16string& Hotkey::TextForSaving() {
  if (vk == 0 && modifiers == 0) text = u"None";
  return text;
}

}  // namespace korvane
