// The program's own pass over a tab's template before the formatter sees
// it: tidy the angle brackets and, for a magnetic-stripe card, keep only the
// card part and fill the holder's names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recognition/document_record.hpp"

namespace korvane {

std::u16string FillTemplate(const DocumentRecord& record, std::u16string_view templateText,
                            std::int32_t kind, std::int32_t cyrname, std::int32_t ucase);

}  // namespace korvane
