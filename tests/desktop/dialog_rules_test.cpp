#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/reader_configuration.hpp"
#include "desktop/unlock_dialog.hpp"
#include "platform/common/text.hpp"
#include "support/recording_desktop.hpp"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ReaderConfiguration, OffersCom1ToCom64ThenTheDevicesPresent) {
  const ReaderConfiguration dialog = OpenReaderConfiguration(
      u"",
      {{u"/dev/ttyUSB0", {u"/dev/serial/by-id/usb-Reader_123-if00-port0"}}, {u"/dev/ttyS0", {}}});
  ASSERT_EQ(dialog.ports.size(), 64u + 3u);
  EXPECT_EQ(dialog.ports[0], u"COM1");
  EXPECT_EQ(dialog.ports[8], u"COM9");
  EXPECT_EQ(dialog.ports[9], u"COM10");
  EXPECT_EQ(dialog.ports[63], u"COM64");
  EXPECT_THAT(
      std::vector(dialog.ports.begin() + 64, dialog.ports.end()),
      ElementsAre(u"/dev/ttyUSB0", u"/dev/serial/by-id/usb-Reader_123-if00-port0", u"/dev/ttyS0"));
}

TEST(ReaderConfiguration, SelectsTheCurrentPortByExactNameElseTheFirst) {
  const std::vector<SerialDevice> devices = {{u"/dev/ttyACM0", {u"/dev/serial/by-id/usb-X-if00"}}};
  const struct {
    std::u16string comport;
    int selected;
  } cases[] = {
      {u"COM1", 0},   {u"COM12", 11},        {u"COM64", 63},
      {u"com12", 0},   // case counts
      {u"COM65", 0},   // not offered
      {u"COM012", 0},  // "%i" has no leading zeros
      {u"", 0},       {u"/dev/ttyACM0", 64}, {u"/dev/serial/by-id/usb-X-if00", 65},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenReaderConfiguration(c.comport, devices).selected, c.selected)
        << platform::Utf16ToUtf8(c.comport);
  }
}

TEST(UnlockDialog, OnlyAWrongCodeGetsTheMessage) {
  const struct {
    std::u16string code;
    bool accepted;
  } cases[] = {{u"604218", true},
               {u"604217", false},
               {u"", false},
               {u" 604218", false},
               {u"6042180", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.code));
    test::RecordingDesktop desktop;
    CUnlockDlg(desktop).OnOK(c.code);
    EXPECT_EQ(CUnlockDlg::IsOperatorCode(c.code), c.accepted);
    if (c.accepted)
      EXPECT_THAT(desktop.messages(), IsEmpty());
    else
      EXPECT_THAT(desktop.messages(), ElementsAre("Wrong Code: The entered code is invalid!"));
  }
}

}  // namespace
}  // namespace korvane
