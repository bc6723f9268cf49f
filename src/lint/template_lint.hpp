// Checks a tab's template, and its file-name template, before they meet a
// document: placeholders the formatter does not know or does not fill where
// they stand, key tokens the key player does not know, date formats with a
// suspicious field, window sections that can never be chosen, and file names
// that can come out empty. The markup is read with the same tables and rules
// that the pre-fill, the formatter and the key player use, so what they
// accept is never reported. Plain functions without a desktop: the command
// line and the template editor show the same findings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::lint {

enum class Problem {
  // Placeholders
  kUnknownPlaceholder,
  kUnclosedPlaceholder,
  kPlaceholderTakesNoOptions,
  kFilledOnlyAfterCar,
  kFilledOnlyAfterMsr,
  kNotFilledAfterMsr,
  kFilledOnlyInFileNames,
  kMarkWithoutEffect,
  kBlockMarkOutsideBlock,
  kUnclosedBlock,
  kMappingWithoutPairs,
  kBadCardNumberSlice,
  // Key tokens
  kUnknownKeyToken,
  kUnclosedKeyToken,
  kRepetitionNotInCapitals,
  kKeyNotRepeatable,
  kCountNotANumber,
  kCountAboveLimit,
  kPauseWithoutLength,
  // Dates
  kDateFieldSplits,
  kDateDayOfYear,
  kDateTimeOfDay,
  kDateOffsetNotThreeNumbers,
  kDateOffsetNotANumber,
  kUnclosedDateOffset,
  // Window sections
  kSectionNeverMatches,
  kUnclosedSectionMark,
  kSectionEndWithoutStart,
  kTextBeforeFirstSection,
  kDefaultSectionReplaced,
  kAllWithBlanks,
  // Characters the options file cannot carry to the formatter
  kCharacterChanges,
  // File names
  kEmptyFileName,
  kFileNameEmptyForVehicles,
  kFileNameMayBeEmpty,
  kPlaceholderInFolder,
};

enum class FindingSource {
  kTemplate,  // the tab's template
  kFileName,  // the tab's file-name template
};

struct Finding {
  FindingSource source = FindingSource::kTemplate;
  // Where the offending text starts, from 1: the line, and the character
  // in it.
  int line = 1;
  int column = 1;
  // The same place for an editor: UTF-16 units from the start of the
  // checked text, and how many the offending text takes.
  size_t offset = 0;
  size_t length = 0;
  std::u16string text;  // the offending text as written
  Problem problem = Problem::kUnknownPlaceholder;
  std::u16string problemText;  // what is wrong, in words
  std::u16string suggestion;   // what to write instead; empty when there is no guess
};

// The findings in a template (line breaks CR LF, LF or CR), in text order.
std::vector<Finding> LintTemplate(std::u16string_view templateText);

// The findings in a file-name template, in text order.
std::vector<Finding> LintFileName(std::u16string_view fileNameTemplate);

// A tab's template and, for a tab that writes files, its file-name
// template: the template's findings, then the file name's.
std::vector<Finding> LintTab(std::u16string_view templateText,
                             std::optional<std::u16string_view> fileNameTemplate);

}  // namespace korvane::lint
