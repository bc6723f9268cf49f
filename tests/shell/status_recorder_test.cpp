/*
 * Checks that StatusRecorder, a StatusDisplay that keeps what one DisplayStep asked for instead of
 * drawing it, holds the right status text, beep count and popup (kind, text, stay time) for each
 * code and policy. Take returns the record of the last step and starts a new, empty one.
 */
#include "shell/status_recorder.hpp"

#include <gtest/gtest.h>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

// What a host without a desktop reports of each status: the status-bar
// text, the beeps and the popup the policy lets show.
TEST(StatusRecorder, RecordsWhatEachStatusShowsUnderThePolicy) {
  struct Case {
    std::int32_t code, policy;
    std::string text;
    int beeps;
    std::string popup;  // "kind:text:stay", empty for none
  };
  // The cases mirror the queue test. Policy 0 gives no popup, code 9 reads as Ready with one beep,
  // and the connected popup carries the port name.
  const Case cases[] = {
      {0, 2, "Status: Ready", 0, ""},
      {1, 0, "Status: Disconnected", 2, ""},
      {1, 1, "Status: Disconnected", 2, "warning:Device Disconnected!:4000"},
      {2, 2, "Status: Ready", 1, "information:Device Connected! (COM3):4000"},
      {3, 0, "Status: Reading error!", 3, ""},
      {3, 2, "Status: Reading error!", 3, "error:Reading error!:4000"},
      {4, 1, "Status: COM port is not open", 2, "warning:COM port is not open:4000"},
      {9, 2, "Status: Ready", 1, ""},
  };
  for (const Case& c : cases) {
    StatusQueue queue;
    StatusRecorder recorder;
    queue.PushStatus(c.code, 0);
    // Asserting the returned code first makes sure the recorder's record belongs to a step that
    // actually showed this status.
    ASSERT_EQ(queue.DisplayStep(1, c.policy, u"COM3", recorder), c.code);
    const ShownStatus shown = recorder.Take();
    const std::string trace = std::to_string(c.code) + " policy " + std::to_string(c.policy);
    EXPECT_EQ(platform::Utf16ToUtf8(shown.text), c.text) << trace;
    EXPECT_EQ(shown.beeps, c.beeps) << trace;
    std::string popup;
    if (shown.popup) {
      const PopupKind kind = shown.popup->kind;
      // Renders the popup as kind:text:stay so one string comparison covers all three fields.
      popup = std::string(kind == PopupKind::kInformation ? "information"
                          : kind == PopupKind::kWarning   ? "warning"
                                                          : "error") +
              ":" + platform::Utf16ToUtf8(shown.popup->text) + ":" +
              std::to_string(shown.popup->stayMs);
    }
    EXPECT_EQ(popup, c.popup) << trace;
    // Each step's record starts empty.
    EXPECT_EQ(recorder.Take().beeps, 0);
  }
}

}  // namespace
}  // namespace korvane
