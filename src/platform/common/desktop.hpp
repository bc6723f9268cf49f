// The desktop as the core code sees it: message boxes now, beeps, tray and
// clipboard later. The host fills it: Qt in the desktop program, stderr in
// the command line.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace korvane::platform {

enum class MessageIcon { kNone, kInformation, kWarning, kError };

class Desktop {
 public:
  virtual ~Desktop() = default;
  // A message box with an OK button; returns once the operator has seen it
  // (or at once where nobody can answer).
  virtual void ShowMessage(std::u16string_view text, std::u16string_view caption,
                           MessageIcon icon) = 0;
  // The same message with the cause behind it (the system's reason, and
  // what to change), which the desktop shows beside the unchanged text:
  // as the details of the box, or after the text on its line. By default
  // the text alone.
  virtual void ShowMessageWithCause(std::u16string_view text, std::u16string_view caption,
                                    MessageIcon icon, std::string_view cause);
};

// Each message becomes one line "caption: text" on a stream (stderr in the
// command line), "caption: text (cause)" with a cause; nothing waits for an
// answer.
class StreamDesktop : public Desktop {
 public:
  explicit StreamDesktop(std::ostream& out) : out_(out) {}
  void ShowMessage(std::u16string_view text, std::u16string_view caption,
                   MessageIcon icon) override;
  void ShowMessageWithCause(std::u16string_view text, std::u16string_view caption, MessageIcon icon,
                            std::string_view cause) override;

 private:
  std::ostream& out_;
};

}  // namespace korvane::platform
