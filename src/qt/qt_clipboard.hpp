// The desktop program's clipboard: Qt's, held by the program itself on the
// user-interface thread, whichever thread sets it. The program serves the
// text to every other program for as long as it runs, so nothing has to be
// forked from a process that runs threads.
#pragma once

#include <QObject>
#include <condition_variable>
#include <mutex>

#include "platform/common/clipboard.hpp"

namespace korvane::qt {

class QtClipboard : public platform::Clipboard {
 public:
  // `uiThreadObject` lives on the user-interface thread.
  explicit QtClipboard(QObject& uiThreadObject) : ui_(uiThreadObject) {}

  // From another thread the call waits until the user-interface thread has
  // taken the text; once Close was called it fails at once.
  bool SetText(std::u16string_view text, std::string& error) override;
  std::optional<std::u16string> Text(std::string& error) override;

  // The event loop has ended: nobody takes the clipboard any more.
  void Close();

 private:
  // Runs `work` on the user-interface thread and waits for it; false when
  // the program is ending.
  template <typename Work>
  bool OnUiThread(Work work);

  QObject& ui_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool closed_ = false;
};

}  // namespace korvane::qt
