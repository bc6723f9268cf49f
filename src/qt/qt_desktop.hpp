// The desktop services of the Qt program: message boxes on the
// user-interface thread, whichever thread asks for them.
#pragma once

#include <QObject>
#include <condition_variable>
#include <mutex>

#include "platform/common/desktop.hpp"

namespace korvane::qt {

class QtDesktop : public platform::Desktop {
 public:
  // `uiThreadObject` lives on the user-interface thread.
  explicit QtDesktop(QObject& uiThreadObject) : ui_(uiThreadObject) {}

  // On the user-interface thread the box is shown at once. Another thread
  // (the reader link) waits until the operator has closed it, as a message
  // box holds its caller; once Close was called it waits no more.
  void ShowMessage(std::u16string_view text, std::u16string_view caption,
                   platform::MessageIcon icon) override;
  // The same, with the cause as the box's details.
  void ShowMessageWithCause(std::u16string_view text, std::u16string_view caption,
                            platform::MessageIcon icon, std::string_view cause) override;

  // The event loop has ended: nobody can answer a box any more.
  void Close();

 private:
  QObject& ui_;
  std::mutex mutex_;
  std::condition_variable answered_;
  bool closed_ = false;
};

}  // namespace korvane::qt
