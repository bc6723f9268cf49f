/*
 * Turns a shown status into one JSON object: code, text and beep count always, plus a popup object
 * holding the kind's name, text and stay time only when a popup showed.
 */
#include "shell/cli/status_json.hpp"

#include "platform/common/text.hpp"

namespace korvane::cli {
namespace {

const char* KindName(PopupKind kind) {
  switch (kind) {
    case PopupKind::kInformation:
      return "information";
    case PopupKind::kWarning:
      return "warning";
    case PopupKind::kError:
      return "error";
  }
  // Reached only for a value outside the three kinds; the name is then empty.
  return "";
}

}  // namespace

Json StatusJson(std::int32_t code, const ShownStatus& shown) {
  Json json = {
      {"status", code}, {"text", platform::Utf16ToUtf8(shown.text)}, {"beeps", shown.beeps}};
  if (shown.popup) {
    json["popup"] = {{"kind", KindName(shown.popup->kind)},
                     {"text", platform::Utf16ToUtf8(shown.popup->text)},
                     {"ms", shown.popup->stayMs}};
  }
  return json;
}

}  // namespace korvane::cli
