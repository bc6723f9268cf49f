// Vehicle and passport data supplied field by field, rendered and sent to
// the clipboard and the key sender; and the send mode of zone reads.
#include "formatter/supplied_data.hpp"

#include <gtest/gtest.h>

#include "formatter/mrz_fields.hpp"
#include "formatter/mrz_result.hpp"
#include "formatter/ole_date.hpp"
#include "formatter/sections.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/text.hpp"
#include "support/key_sender_doubles.hpp"
#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane::formatter {
namespace {

using namespace std::chrono;

// Ages depend on the day the tests run, so the expected age is computed from today's year; a birth
// in 2005 expects today's year minus 2005.
std::u16string Years(int since) {
  return platform::Utf8ToUtf16(std::to_string(static_cast<int>(Today().year()) - since));
}

class SuppliedData : public ::testing::Test {
 protected:
  void SetUp() override {
    // A foreground window with an empty title matches no section key, so the unkeyed section is
    // used unless a test sets another window.
    platform::SetSystemForegroundWindow(&noTitle_);
    // Fake key senders are written to the folder that send mode starts them from.
    test::WriteFakeKeySenders(folder_.path());
    state.folder = folder_.path();
    // The second code entry gives BGR its two-letter code and name, which the NA2 and NAN
    // placeholders show.
    state.codes = {{}, {u"BGR", u"BG", u"България"}};
  }
  // Only when the key senders were left in place does teardown wait for one start per clipboard
  // text.
  void TearDown() override {
    platform::SetSystemForegroundWindow(nullptr);
    // Every text sent started a key sender; the folder stays until they ran.
    if (keySendersPresent_) test::WaitForStarts(folder_.path(), clipboard_.texts().size());
  }

  // Options as Options.ini gives them, then the template's sections.
  void UseTemplate(std::u16string_view text, std::uint8_t nameScript = 0, bool ansi = false,
                   std::uint8_t nameCase = 0) {
    // The options are set before parsing because each section copies the component's name script,
    // ANSI flag and name case when it is parsed.
    state.nameScript = nameScript;
    state.ansi = ansi;
    state.nameCase = nameCase;
    ParseSections(text, state);
  }

  // What the last call put on the clipboard; empty when nothing was.
  std::u16string Sent() const {
    const auto texts = clipboard_.texts();
    return texts.empty() ? std::u16string() : texts.back();
  }

  void SendVehicle(std::u16string_view pin, std::u16string_view registration = u"CA1234AB",
                   std::u16string_view surname = u"ivanov") {
    // The fields go in the order surname, first name, second name, PIN, region, address,
    // registration, VIN and document number, as the expected vehicle outputs show.
    SendVehicleData(state, {surname, u"ivan", u"Georgiev", pin, u"Sofia, Lozenets",
                            u"ul. Vitosha 1", registration, u"WVWZZZ1JZXW000001", u"AB123456"});
  }

  void SendPassport(std::u16string_view issueDate, std::u16string_view birthDate = u"24.12.1980") {
    // The fields go in the order surname, first name, second name, issuer, issue date, issuer
    // code, document number, sex, birth date and region.
    SendPassportData(state, {u"Petrov", u"ivan", u"Sergeevich", u"FMS 77001", issueDate, u"770-001",
                             u"4510 123456", u"M", birthDate, u"Moskva"});
  }

  FormatterState state;
  test::TempDir folder_;
  test::RecordingClipboard clipboard_;
  // Cleared by a test that removes a key sender, so teardown does not wait for starts that never
  // happen.
  bool keySendersPresent_ = true;
  platform::FixedForegroundWindow noTitle_{u""};
  // Its title matches the "target" key that the send-mode templates use.
  platform::FixedForegroundWindow target_{u"Korvane target"};
};

// The day is read from characters 0-1, the month from 3-4 and the year from 6-9, with the
// separators ignored; a valid day and month then roll, so 31.04 becomes 1 May.
TEST(ReadDottedDate, ReadsDayMonthYearWithDots) {
  struct Case {
    std::u16string_view text;
    int year, month, day;  // 0: no date
  };
  const Case cases[] = {
      {u"05.03.2010", 2010, 3, 5},
      {u"31.12.1999", 1999, 12, 31},
      {u"31.04.2010", 2010, 5, 1},  // rolls into the next month
      {u"29.02.2011", 2011, 3, 1},
      {u"05-03-2010", 2010, 3, 5},  // only the positions count
      {u"5.3.2010", 0, 0, 0},       // not 10 characters
      {u"05.03.20100", 0, 0, 0},
      {u"2010-03-05", 0, 0, 0},  // "0-" is no month
      {u"00.03.2010", 0, 0, 0},
      {u"32.03.2010", 0, 0, 0},
      {u"05.13.2010", 0, 0, 0},
      {u"05.00.2010", 0, 0, 0},
      {u"05.03.0000", 0, 0, 0},
      {u"ab.03.2010", 0, 0, 0},
      {u"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A case with year 0 expects day number 0, meaning no date was read.
    const std::int32_t expected =
        c.year == 0 ? 0 : DayNumber(year(c.year) / month(c.month) / day(c.day));
    EXPECT_EQ(ReadDottedDate(c.text), expected) << platform::Utf16ToUtf8(c.text);
  }
}

TEST_F(SuppliedData, VehicleDataRendersTheVehiclePartForABulgarianOwner) {
  struct Case {
    const char* what;
    std::uint8_t nameScript;
    std::u16string_view pin, registration;
    std::u16string expected;
  };
  const std::u16string y2005 = Years(2005), y2010 = Years(2010);
  const std::u16string born2005 = u"01.12.2005|" + y2005, born2010 = u"15.01.2010|" + y2010;
  // PIN 0552011234 has month 52, which is December with 40 added for the 2000s, so the birth date
  // is 1 December 2005; VERC takes the letters before the registration digits, giving CA, B or
  // nothing.
  const Case cases[] = {
      {"month 52: December of the 2000s", 0, u"0552011234", u"CA1234AB",
       u"IVANOV|IVAN|GEORGIEV|ИВАНОВ|0552011234|" + born2005 + u"|CA|Sofia"},
      {"month 41: January of the 2000s", 0, u"1041151234", u"CA1234AB",
       u"IVANOV|IVAN|GEORGIEV|ИВАНОВ|1041151234|" + born2010 + u"|CA|Sofia"},
      {"Cyrillic names for Bulgarians", 1, u"0552011234", u"B1234CC",
       u"ИВАНОВ|ИВАН|ГЕОРГИЕВ|ИВАНОВ|0552011234|" + born2005 + u"|B|other"},
      {"Cyrillic names always", 2, u"0552011234", u"1234",
       u"ИВАНОВ|ИВАН|ГЕОРГИЕВ|ИВАНОВ|0552011234|" + born2005 + u"||other"},
  };
  for (const Case& c : cases) {
    // Parsed again for each case because the name script is copied into the section at parse time.
    UseTemplate(
        u"body<CAR><FAM>|<NAME1>|<NAME2>|<BGFAM>|<PIN>|<DOB dd.mm.yyyy>|<AGE>|<VERC>|"
        u"<VERC CA=Sofia,ZZZ=other>",
        c.nameScript);
    SendVehicle(c.pin, c.registration);
    EXPECT_EQ(platform::Utf16ToUtf8(Sent()), platform::Utf16ToUtf8(c.expected)) << c.what;
  }
}

TEST_F(SuppliedData, VehicleDataFillsEveryVehicleField) {
  UseTemplate(
      u"<CAR><DOC>|<NAT>|<DNAT>|<NA2>|<NAN>|<NDOC>|<VERREG>|<VERNUM>|<REGION>|"
      u"<BGREGION1>|<BGREGION2>|<ADDRESS>|<BGADDRESS>|<IFBGR>bg<NOBGR>other<ENDBGR>");
  SendVehicle(u"0552011234");
  // BGREGION1 and BGREGION2 split the region at its comma, so the second part keeps the blank
  // after it.
  EXPECT_EQ(Sent(),
            u"M|BGR|BGR|BG|България|AB123456|CA1234AB|WVWZZZ1JZXW000001|Sofia, Lozenets|София| "
            u"Лозенец|ul. Vitosha 1|ул. Витоша 1|bg");
}

// A nine-digit PIN gives no birth date, so DOB renders empty while AGE still holds the age from
// the previous call.
TEST_F(SuppliedData, AVehicleOwnerWithoutABirthDateKeepsTheAgeOfTheCallBefore) {
  UseTemplate(u"<CAR><DOB dd.mm.yyyy>|<AGE>");
  SendVehicle(u"0552011234");
  EXPECT_EQ(Sent(), u"01.12.2005|" + Years(2005));
  SendVehicle(u"055201123");  // nine digits: no birth date
  EXPECT_EQ(Sent(), u"|" + Years(2005));
}

TEST_F(SuppliedData, VehicleNamesFollowTheNameCaseOfTheSection) {
  UseTemplate(u"<#ALL#>x<#Word (FCASE)#><CAR><FAM> <BGFAM><#Calc (LCASE)#><CAR><FAM> <BGFAM>");
  struct Case {
    const char16_t* title;
    std::u16string_view expected;
  };
  for (const Case& c : {Case{u"Word", u"Ivanov Иванов"}, Case{u"Calc", u"ivanov иванов"}}) {
    // The section is chosen by the last zone call, never by the data calls.
    platform::FixedForegroundWindow window(c.title);
    platform::SetSystemForegroundWindow(&window);
    // A zone read under the titled window selects the section, and later data calls render with
    // that section's name case: FCASE capitalises the first letter and LCASE lowers every letter.
    FormatMrzResult(state, u"", u"", u"X", u"", u"", DeliveryMode::kReturn);
    platform::SetSystemForegroundWindow(&noTitle_);
    SendVehicle(u"0552011234");
    EXPECT_EQ(Sent(), c.expected) << platform::Utf16ToUtf8(c.title);
  }
}

// Name script 2 and name case 2 are set here, yet passport names come out exactly as supplied.
TEST_F(SuppliedData, PassportDataCarriesTheIssueDateAsExpiry) {
  struct Case {
    std::u16string_view issueDate, expected;
  };
  const Case cases[] = {
      {u"05.03.2010",
       u"Petrov|ivan|Sergeevich|Petrov|FMS 77001|770-001|05.03.2010|24.12.1980|м|4510 123456|"
       u"Moskva|Moskva"},
      // Ten characters in another layout: positions 4-5 are no month.
      {u"2010-03-05",
       u"Petrov|ivan|Sergeevich|Petrov|FMS 77001|770-001||24.12.1980|м|4510 123456|Moskva|"
       u"Moskva"},
  };
  // Names as given: neither transliterated nor changed in case.
  UseTemplate(
      u"<FAM>|<NAME1>|<NAME2>|<BGFAM>|<ISSUER>|<CODEISSUER>|<VAL dd.mm.yyyy>|"
      u"<DOB dd.mm.yyyy>|<GEND M=м,F=ж>|<NDOC>|<REGION>|<BGREGION>",
      2, false, 2);
  for (const Case& c : cases) {
    SendPassport(c.issueDate);
    EXPECT_EQ(platform::Utf16ToUtf8(Sent()), platform::Utf16ToUtf8(c.expected))
        << platform::Utf16ToUtf8(c.issueDate);
  }
}

TEST_F(SuppliedData, PassportDataLeavesTheDocumentCodeOfTheCallBefore) {
  UseTemplate(u"body <FAM><CAR>vehicle <FAM> <VERREG>");
  // A vehicle document read sets the document code and registration, so the vehicle part renders.
  FormatMrzResult(state, u"", u"", u"MDBGR<AB1234567<<CA1234AB", u"WVWZZZ1JZXW0000010552011234",
                  u"IVANOV<<IVAN", DeliveryMode::kReturn);
  ASSERT_EQ(state.result, u"vehicle IVANOV CA1234AB");
  // Passport data leaves that document code, so the vehicle part and registration are still used.
  SendPassport(u"05.03.2010");
  EXPECT_EQ(Sent(), u"vehicle Petrov CA1234AB");

  // The issuer stays for zone reads, which do not clear it.
  UseTemplate(u"<ISSUER>|<CODEISSUER>|<FAM>");
  // The issuer and issuer code remain from the passport call after a passport zone read.
  FormatMrzResult(state, u"", u"", u"P<UTOERIKSSON<<ANNA", u"", u"", DeliveryMode::kReturn);
  EXPECT_EQ(state.result, u"FMS 77001|770-001|ERIKSSON");
}

// The ANSI option picks the Pellum sender and Unicode picks Vordex, and a section's (ANSI) or
// (UNIC) mark overrides the option.
TEST_F(SuppliedData, SendModeStartsTheSectionsKeySenderFromTheFolder) {
  struct Case {
    std::u16string_view templateText;
    bool ansiOption;
    const char* sender;
  };
  const Case cases[] = {
      {u"<FAM>", false, "Vordex"},
      {u"<FAM>", true, "Pellum"},
      {u"<#target (ANSI)#><FAM>", false, "Pellum"},
      {u"<#target (UNIC)#><FAM>", true, "Vordex"},
  };
  platform::SetSystemForegroundWindow(&target_);
  // The starts accumulate across cases, so each case waits for one more than the case before.
  size_t started = 0;
  for (const Case& c : cases) {
    UseTemplate(c.templateText, 0, c.ansiOption);
    FormatMrzResult(state, u"", u"", u"P<UTOERIKSSON<<ANNA", u"", u"", DeliveryMode::kSend);
    EXPECT_EQ(Sent(), u"ERIKSSON");
    const std::vector<std::string> starts = test::WaitForStarts(folder_.path(), ++started);
    ASSERT_EQ(starts.size(), started);
    // No arguments, started in the component's folder.
    EXPECT_EQ(starts.back(), std::string(c.sender) + " 0 " + folder_.path().string());
  }
  // Send mode returns nothing.
  EXPECT_EQ(state.result, u"");
}

TEST_F(SuppliedData, AnEmptyTextIsNeitherPutOnTheClipboardNorTyped) {
  UseTemplate(u"<FAM><CAR><VERREG>");
  // The unary plus turns each capture-free lambda into a plain function pointer, so the list has a
  // single element type.
  const auto calls = {
      +[](FormatterState& s) {
        FormatMrzResult(s, u"", u"", u"P<UTO<<", u"", u"", DeliveryMode::kSend);
      },
      +[](FormatterState& s) {  // a card read without a track produces nothing
        FormatMrzResult(s, u"", u"", u"C", u"no track", u"", DeliveryMode::kSend);
      },
      +[](FormatterState& s) {
        SendVehicleData(s, {u"", u"", u"", u"", u"", u"", u"", u"", u""});
      },
  };
  for (const auto call : calls)
    call(state);
  // An unnamed passport, a card read without a track and an all-empty vehicle record each produce
  // empty text, and none of them reach the clipboard.
  EXPECT_EQ(clipboard_.texts(), std::vector<std::u16string>{});
  // A text after them is sent, and its start is the only one.
  UseTemplate(u"<FAM>");
  FormatMrzResult(state, u"", u"", u"P<UTOERIKSSON", u"", u"", DeliveryMode::kSend);
  EXPECT_EQ(clipboard_.texts(), std::vector<std::u16string>{u"ERIKSSON"});
  // Only the one non-empty text started a key sender.
  EXPECT_EQ(test::WaitForStarts(folder_.path(), 1).size(), 1u);
}

TEST_F(SuppliedData, AKeySenderThatCannotStartIsOnlyLogged) {
  UseTemplate(u"<FAM>");
  // The default non-ANSI sender is removed, so starting it fails.
  std::filesystem::remove(folder_.path() / "Vordex");
  keySendersPresent_ = false;
  test::RecordingLog log;
  FormatMrzResult(state, u"", u"", u"P<UTOERIKSSON", u"", u"", DeliveryMode::kSend);
  EXPECT_EQ(Sent(), u"ERIKSSON");
  // The text still reaches the clipboard, and the failed start is written to the log with the path
  // and the system error.
  EXPECT_NE(log.text().find("the key sender did not start: cannot start " +
                            (folder_.path() / "Vordex").string() + ": No such file or directory"),
            std::string::npos)
      << log.text();
}

}  // namespace
}  // namespace korvane::formatter
