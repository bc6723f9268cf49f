// From one complete reader message to a checked document: clean the text,
// mark a failed read, split it into lines, keep the first three, tell the
// kind from the first line and count the defects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recognition/document_record.hpp"
#include "recognition/mrz_checks.hpp"

namespace korvane {

struct RecognizedMessage {
  DocumentRecord document;
  std::int32_t defects = 0;
  bool deliver = true;  // false for a failed read: a "*", or no line at all
};

// Keeps printable ASCII and ASCII white space, except "{" and "}": document
// content must never form key tokens that would be typed into the
// operator's applications.
std::u16string CleanMessage(std::u16string_view message);

// Every CR and every LF ends a line; empty lines vanish.
MessageLines SplitMessageLines(std::u16string_view cleaned);

// The kind named by a first line, or `previous` when no rule applies.
std::int32_t ClassifyDocument(std::u16string_view line1, std::int32_t previous);

// `docKind` carries the kind from message to message: it changes only when
// the first line names a kind.
RecognizedMessage RecognizeMessage(std::u16string_view message, std::int32_t& docKind);

}  // namespace korvane
