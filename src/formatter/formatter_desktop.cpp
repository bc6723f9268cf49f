/*
 * Shows formatter messages in the platform's system message box, without an icon.
 */
#include "formatter/formatter_desktop.hpp"

#include "platform/common/system_message.hpp"

namespace korvane::formatter {

void ShowFormatterMessage(std::u16string_view text) {
  platform::ShowSystemMessage(text, u"Tavlin", platform::MessageIcon::kNone);
}

}  // namespace korvane::formatter
