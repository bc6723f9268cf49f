/*
 * Turns a delivery into the JSON object the command line prints, converting its UTF-16 path and
 * text to UTF-8 and adding the path only in file mode.
 */
#include "shell/cli/delivery_json.hpp"

#include "platform/common/text.hpp"

namespace korvane::cli {

Json DeliveryJson(const Delivery& delivery) {
  Json json = {{"tab", delivery.tab}, {"mode", delivery.mode}};
  if (delivery.mode == "file") json["path"] = platform::Utf16ToUtf8(delivery.path);
  json["text"] = platform::Utf16ToUtf8(delivery.text);
  return json;
}

}  // namespace korvane::cli
