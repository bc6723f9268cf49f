// The public MRZ samples of other projects, read through our checks.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/common/text.hpp"
#include "recognition/mrz_checks.hpp"
#include "recognition/mrz_line.hpp"

namespace korvane {
namespace {

nlohmann::json PeerCases() {
  std::ifstream in(std::string(KORVANE_TEST_DATA) + "/external/mrz_peer_cases.json");
  return nlohmann::json::parse(in);
}

MessageLines LinesOf(const nlohmann::json& c) {
  MessageLines lines;
  for (const auto& line : c["lines"])
    lines.push_back(platform::Utf8ToUtf16(line.get<std::string>()));
  return lines;
}

bool HasCorrectableLetter(const std::u16string& line,
                          std::initializer_list<std::pair<size_t, size_t>> ranges) {
  for (auto [first, last] : ranges) {
    std::u16string part = line.substr(first, last - first + 1);
    const std::u16string original = part;
    LettersToDigits(part);
    if (part != original) return true;
  }
  return false;
}

bool AllChecksPass(const nlohmann::json& check, std::initializer_list<const char*> names) {
  if (!check.is_object()) return false;
  for (const char* name : names) {
    if (!check.contains(name) || check[name] != true) return false;
  }
  return true;
}

TEST(PeerSamples, CheckDigitVectorsAgree) {
  int compared = 0;
  for (const auto& c : PeerCases()) {
    if (c["format"] != "CHECK_DIGIT") continue;
    const std::string input = c["expected"]["input"];
    const std::string computed = c["expected"]["computed"];
    EXPECT_EQ(MrzCheckDigit(platform::Utf8ToUtf16(input)), computed[0] - '0') << input;
    ++compared;
  }
  EXPECT_GE(compared, 10);
}

// Passports whose every check digit is right count no defect, unless the
// personal-number check digit is a filler, which our check reads as wrong.
TEST(PeerSamples, SoundPassportsCountNoDefect) {
  int compared = 0;
  for (const auto& c : PeerCases()) {
    if (c["format"] != "TD3" || c["lines"].size() != 2) continue;
    const MessageLines lines = LinesOf(c);
    if (lines[1].size() != 44 || lines[1][42] == u'<') continue;
    if (!AllChecksPass(c["icao_check"], {"document_number", "birth_date", "expiry_date",
                                         "personal_number", "composite"})) {
      continue;
    }
    std::int32_t defects = 0;
    CheckPassportMrz(lines, defects);
    EXPECT_EQ(defects, 0) << c["id"];
    ++compared;
  }
  EXPECT_GE(compared, 15);
}

// Three-line cards whose every check digit is right count no defect as
// Bulgarian cards: the issuing state is covered by no check digit.
TEST(PeerSamples, SoundThreeLineCardsCountNoDefectAsBulgarianCards) {
  int compared = 0;
  for (const auto& c : PeerCases()) {
    if (c["format"] != "TD1" || c["lines"].size() != 3) continue;
    MessageLines lines = LinesOf(c);
    if (lines[0].size() != 30 || lines[1].size() != 30) continue;
    // A long document number continues past its filler check digit, and
    // letters where our check corrects OCR confusions change the digits:
    // both are read differently by design.
    if (lines[0][14] == u'<' || HasCorrectableLetter(lines[0], {{5, 14}}) ||
        HasCorrectableLetter(lines[1], {{0, 6}, {8, 14}, {18, 29}})) {
      continue;
    }
    if (!AllChecksPass(c["icao_check"],
                       {"document_number", "birth_date", "expiry_date", "composite"})) {
      continue;
    }
    lines[0].replace(2, 3, u"BGR");
    std::int32_t defects = 0;
    CheckBulgarianIdMrz(lines, defects);
    EXPECT_EQ(defects, 0) << c["id"];
    ++compared;
  }
  EXPECT_GE(compared, 5);
}

}  // namespace
}  // namespace korvane
