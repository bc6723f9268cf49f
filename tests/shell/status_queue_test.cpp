/*
 * Checks that StatusQueue hands out pushed status codes one per DisplayStep call, in push order,
 * and returns std::nullopt when nothing is due. A status pushed with a delay holds the next one
 * back until the tick count passes the tick it was shown at plus that delay, even across the
 * signed 32-bit wrap, and ReleaseHold ends such a hold early. DisplayStep also drives a
 * StatusDisplay from the code, a popup policy number and a port name. RecordingDisplay flattens
 * those calls into one string, so each code and policy pair is compared with the exact call
 * sequence. The last test pushes from a second thread while the main thread steps.
 */
#include "shell/status_queue.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

// Records what a display was asked, in one line per status.
class RecordingDisplay : public StatusDisplay {
 public:
  void SetStatusText(std::u16string_view text) override {
    Add("text=" + platform::Utf16ToUtf8(text));
  }
  void SetTrayIcon(TrayIcon icon) override {
    Add(std::string("icon=") + (icon == TrayIcon::kNormal    ? "normal"
                                : icon == TrayIcon::kWarning ? "warning"
                                                             : "error"));
  }
  void HidePopup(PopupKind popup) override { Add("hide=" + Name(popup)); }
  void ShowPopup(PopupKind popup, std::u16string_view text, int appear, int stay,
                 int disappear) override {
    Add("show=" + Name(popup) + ":" + platform::Utf16ToUtf8(text) + ":" + std::to_string(appear) +
        "/" + std::to_string(stay) + "/" + std::to_string(disappear));
  }
  void Beep(int frequency, int duration) override {
    Add("beep=" + std::to_string(frequency) + "/" + std::to_string(duration));
  }
  // Returns the whole log and leaves it empty, so a second Take right after gives an empty string.
  std::string Take() { return std::exchange(log_, ""); }

 private:
  static std::string Name(PopupKind popup) {
    return popup == PopupKind::kInformation ? "info"
           : popup == PopupKind::kWarning   ? "warning"
                                            : "error";
  }
  // Entries are joined by single spaces with none in front; the expected strings in the cases
  // depend on exactly this format.
  void Add(const std::string& entry) { log_ += (log_.empty() ? "" : " ") + entry; }
  std::string log_;
};

TEST(StatusQueue, ADelayHoldsTheNextStatusBack) {
  StatusQueue queue;
  NoStatusDisplay display;
  EXPECT_EQ(queue.DisplayStep(100, 0, u"", display), std::nullopt);  // empty
  queue.PushStatus(3, 3000);
  queue.PushStatus(0, 0);
  // Code 3 shows at tick 1000 and starts a 3000-tick hold, so code 0 waits even though it is
  // already queued.
  EXPECT_EQ(queue.DisplayStep(1000, 0, u"", display), 3);
  EXPECT_EQ(queue.DisplayStep(1010, 0, u"", display), std::nullopt);
  EXPECT_EQ(queue.DisplayStep(4000, 0, u"", display), std::nullopt);  // not above the due time
  // Code 0 was pushed with delay 0, so it sets no hold and 9 and 2 then come out on consecutive
  // steps.
  EXPECT_EQ(queue.DisplayStep(4001, 0, u"", display), 0);
  queue.PushStatus(9, 0);
  queue.PushStatus(2, 0);
  EXPECT_EQ(queue.DisplayStep(4002, 0, u"", display), 9);
  EXPECT_EQ(queue.DisplayStep(4003, 0, u"", display), 2);  // no delay: at once
  EXPECT_TRUE(queue.Empty());

  // Leaving: a released hold lets the next status show at once.
  queue.PushStatus(3, 3000);
  queue.PushStatus(0, 0);
  EXPECT_EQ(queue.DisplayStep(5000, 0, u"", display), 3);
  // The hold from code 3 would last until tick 8000; releasing it lets code 0 show at the same
  // tick 5000.
  queue.ReleaseHold();
  EXPECT_EQ(queue.DisplayStep(5000, 0, u"", display), 0);
}

// The tick count is a signed 32-bit number that wraps; a hold that spans the
// wrap, or starts right before it, ends on time, whatever the delay.
TEST(StatusQueue, HoldsEndOnTimeAcrossTheTickCountWrap) {
  struct Case {
    std::int32_t shownAt, delay;
  };
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Worked case: kMax - 1000 plus 3001 passes 2^31 and lands on -2147481648, which must still
  // count as past the due time.
  const Case cases[] = {
      {kMax - 1000, 3000},  // passes 2^31 while held
      {-1000, 3000},        // passes 0 while held
      {kMax, kMax},         // the longest delay from the last tick
      {100, 3000},
  };
  for (const Case& c : cases) {
    StatusQueue queue;
    NoStatusDisplay display;
    queue.PushStatus(3, c.delay);
    queue.PushStatus(0, 0);
    // Adds in uint32_t so the sum wraps modulo 2^32 instead of overflowing a signed int; the
    // offset is 64-bit so delay + 1 fits even when delay is kMax.
    const auto at = [&](std::int64_t offset) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.shownAt) +
                                       static_cast<std::uint32_t>(offset));
    };
    ASSERT_EQ(queue.DisplayStep(c.shownAt, 0, u"", display), 3);
    EXPECT_EQ(queue.DisplayStep(at(1), 0, u"", display), std::nullopt) << c.shownAt;
    EXPECT_EQ(queue.DisplayStep(at(c.delay), 0, u"", display), std::nullopt) << c.shownAt;
    // For {kMax, kMax} the due step is kMax + kMax + 1, which wraps to -1.
    EXPECT_EQ(queue.DisplayStep(at(std::int64_t{c.delay} + 1), 0, u"", display), 0) << c.shownAt;
  }
}

TEST(StatusQueue, EachCodeShowsItsRowByThePopupPolicy) {
  struct Case {
    std::int32_t code, policy;
    std::string shown;
  };
  // Policy 0 shows no popup; codes 1 to 4 show one under policy 1 or 2 after hiding some other
  // kinds. Code 0 under policy 2 hides all three kinds, and an unknown code reads as Ready.
  const Case cases[] = {
      {0, 0, "icon=normal text=Status: Ready"},
      {0, 2, "icon=normal hide=info hide=warning hide=error text=Status: Ready"},
      {1, 1,
       "icon=warning hide=info hide=error show=warning:Device Disconnected!:300/4000/50 "
       "beep=4000/100 beep=50/50 beep=4000/100 text=Status: Disconnected"},
      {2, 2,
       "icon=normal hide=warning hide=error show=info:Device Connected! (COM3):300/4000/50 "
       "beep=4000/100 text=Status: Ready"},
      {3, 0,
       "icon=error beep=4000/100 beep=50/50 beep=4000/100 beep=50/50 beep=4000/100 "
       "text=Status: Reading error!"},
      {3, 1,
       "icon=error hide=info show=error:Reading error!:300/4000/50 beep=4000/100 beep=50/50 "
       "beep=4000/100 beep=50/50 beep=4000/100 text=Status: Reading error!"},
      {4, 2,
       "icon=warning hide=info show=warning:COM port is not open:300/4000/50 beep=4000/100 "
       "beep=50/50 beep=4000/100 text=Status: COM port is not open"},
      {9, 0, "hide=info beep=4000/100 text=Status: Ready"},  // whatever the policy
  };
  for (const Case& c : cases) {
    StatusQueue queue;
    RecordingDisplay display;
    queue.PushStatus(c.code, 0);
    // The port name given here ends up in parentheses in the connected popup.
    queue.DisplayStep(1, c.policy, u"COM3", display);
    EXPECT_EQ(display.Take(), c.shown) << c.code << " " << c.policy;
  }
  StatusQueue queue;
  RecordingDisplay display;
  queue.PushStatus(2, 0);
  // With an empty port name the parentheses still appear, empty.
  queue.DisplayStep(1, 1, u"", display);
  EXPECT_NE(display.Take().find("Device Connected! ()"), std::string::npos);
}

TEST(StatusQueue, PushesFromAnotherThreadAreNeverLostOrTorn) {
  StatusQueue queue;
  NoStatusDisplay display;
  std::thread pusher([&queue] {
    for (int i = 0; i < 10000; ++i)
      queue.PushStatus(9, 0);
  });
  int shown = 0;
  // A lost push would keep this loop spinning forever. Any return other than 9 is not counted, so
  // a torn value would also stop the count from reaching 10000.
  while (shown < 10000) {
    // The tick stays at 1 and every push has delay 0, so no hold ever blocks a step.
    if (queue.DisplayStep(1, 0, u"", display) == 9) ++shown;
  }
  pusher.join();
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace korvane
