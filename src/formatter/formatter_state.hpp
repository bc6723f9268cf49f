// What the formatter knows: the options and template of the last
// Options.ini, the code table, the template sections, and the fields of the
// document being formatted. One state per thread, shared by every instance
// on that thread and kept when an instance goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvane::formatter {

struct CodeEntry {
  std::u16string alpha3;  // exactly 3 characters, upper case
  std::u16string alpha2;  // exactly 2 characters, upper case
  std::u16string name;
};

struct Section {
  std::u16string key;  // text looked for in window titles; empty for the default
  std::uint8_t nameScript = 0;
  std::uint8_t nameCase = 0;  // 0 as read, 1 proper case, 2 lower case
  bool ansi = false;
  std::u16string cardPart;     // after "<MSR>"
  std::u16string body;         // the main template
  std::u16string vehiclePart;  // after "<CAR>"
};

struct FormatterState {
  // The component's own folder: Options.ini, codes.txt and the key senders.
  std::filesystem::path folder;
  size_t sectionIndex = 0;
  std::u16string zoneText;
  // Options.ini: CHARSET, UCASE, ANSI.
  std::uint8_t nameScript = 0;  // 0 Latin, 1 Cyrillic for Bulgarians, 2 Cyrillic
  std::uint8_t nameCase = 0;
  bool ansi = false;

  // Document fields. Dates are day numbers counted from 30 December 1899;
  // 0 is no date.
  std::u16string documentCode;
  std::u16string issuingState;
  std::u16string documentNumber;
  std::int32_t birthDate = 0;
  std::u16string sex;
  std::int32_t expiryDate = 0;
  std::u16string nationality;
  std::u16string personalNumber;
  std::u16string surname;
  std::u16string firstName;
  std::u16string secondName;
  std::u16string age;
  std::u16string cyrSurname;
  std::u16string cyrFirstName;
  std::u16string cyrSecondName;
  std::u16string nationalityAlpha2;
  std::u16string nationalityName;
  std::u16string registrationNumber;
  std::u16string vehicleIdNumber;
  std::u16string registrationPrefix;
  std::u16string address;
  std::u16string cyrAddress;
  std::u16string region;
  std::u16string cyrRegion;
  std::u16string cyrRegion1;
  std::u16string cyrRegion2;
  std::u16string cyrRegion3;
  std::u16string issuer;
  std::u16string issuerCode;
  std::u16string cardNumber;
  std::int32_t cardValidity = 0;

  std::u16string result;
  std::u16string templateText;
  std::vector<CodeEntry> codes;  // begins with one empty entry, never matched
  std::vector<Section> sections;
};

// The state of the calling thread.
FormatterState& ThreadFormatterState();

}  // namespace korvane::formatter
