/*
 * Builds the JSON object printed for a checked reader message: its kind, defect bits, the deliver
 * flag, the document's three lines in UTF-8, and the statuses those defects call for as [code,
 * delay] pairs.
 */
#include "shell/cli/document_json.hpp"

#include "delivery/read_statuses.hpp"
#include "platform/common/text.hpp"

namespace korvane::cli {

Json DocumentJson(const RecognizedMessage& message, std::int32_t kind) {
  using platform::Utf16ToUtf8;
  const DocumentRecord& document = message.document;
  Json statuses = Json::array();
  for (const StatusPush& push : ReadStatuses(message.defects))
    statuses.push_back({push.code, push.delay});
  Json line = {
      {"kind", kind},
      {"defects", message.defects},
      {"deliver", message.deliver},
      {"lines",
       {Utf16ToUtf8(document.line1), Utf16ToUtf8(document.line2), Utf16ToUtf8(document.line3)}},
      {"statuses", std::move(statuses)},
  };
  // Only the magnetic-card kind adds the holder's names; for every other kind they do not appear
  // in the output.
  if (kind == kKindMagneticCard) {
    line["familyName"] = Utf16ToUtf8(document.familyName);
    line["givenNames"] = Utf16ToUtf8(document.givenNames);
  }
  return line;
}

}  // namespace korvane::cli
