#include "shell/korvane/korvane_app.hpp"

#include <QApplication>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "delivery/serial_read.hpp"
#include "desktop/desktop_status_display.hpp"
#include "desktop/korvane_dlg.hpp"
#include "device/reader_link.hpp"
#include "platform/common/beep.hpp"
#include "platform/common/clock.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/keyboard_sink.hpp"
#include "platform/common/log.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/text.hpp"
#include "qt/main_window.hpp"
#include "qt/qt_desktop.hpp"
#include "shell/korvane/instance_guard.hpp"
#include "shell/korvane/pending_services.hpp"

namespace korvane {
namespace {

constexpr char kInstanceName[] = "{81E19314-7FB1-2755-F4DD-CE5F916754C9}";

// The reader link as the main window steers it.
class SerialThread : public ReaderControl {
 public:
  SerialThread(ReaderPort& port, Serial_read& reading, CKorvaneDlg& window)
      : link_(port, [&reading](std::u16string_view message) { reading.ProcessMessage(message); },
              {[&window](std::int32_t code, std::int32_t delay) { window.PushStatus(code, delay); },
               [&window] { return platform::Utf16ToUtf8(window.Settings().Copy().comport); }}) {}
  void ConnectReader() override { link_.ConnectReader(); }
  void DisconnectReader() override { link_.DisconnectReader(); }

 private:
  ReaderLink link_;
};

// PLACEHOLDER until the log file of the platform lands: the diagnostics go
// to stderr.
class StderrLog : public platform::LogSink {
 public:
  void WriteLine(std::string_view line) override { std::cerr << line << std::endl; }
};

std::filesystem::path CurrentDirectory() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path() : current;
}

}  // namespace

int CKorvaneApp::InitInstance(int argc, char** argv) {
  static StderrLog log;
  platform::SetLogSink(&log);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvane"));
  // Hiding into the tray closes the last window; only "Exit" ends the run.
  QApplication::setQuitOnLastWindowClosed(false);

  QObject uiThread;
  qt::QtDesktop desktop(uiThread);
  InstanceGuard guard;
  if (!guard.TakeInstance(kInstanceName)) {
    desktop.ShowMessage(u"Another instance of the program is running", u"Korvane",
                        platform::MessageIcon::kWarning);
    return 0;
  }

  std::string error;
  std::unique_ptr<platform::KeyboardSink> keyboard = platform::OpenKeyboard(error);
  if (!keyboard) {
    platform::Log(platform::LogLevel::kError, "nothing can be typed: " + error);
    keyboard = std::make_unique<platform::RecordingKeyboard>();
  }
  const std::unique_ptr<platform::ForegroundWindow> foreground = platform::OpenForegroundWindow();
  Serial_read reading(*keyboard, *foreground);

  NoSerialDevices devices;
  qt::MainWindow view(desktop, devices);
  PendingPopups popups;
  DesktopStatusDisplay display(view, popups, platform::Beep);
  PendingHotKeys hotKeys;
  PendingPresencePoll presence;
  CKorvaneDlg* window = nullptr;
  CKorvaneDlg dialog(
      view, reading, desktop, display,
      MainWindowServices{
          hotKeys,
          presence,
          [&] { return std::make_unique<SerialThread>(GetReaderPort(desktop), reading, *window); },
          [] { return platform::TickCount(); },
          [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
          CurrentDirectory,
      });
  window = &dialog;
  view.SetController(&dialog);
  dialog.OnInitDialog();
  view.show();
  QApplication::exec();
  dialog.OnDestroy();
  // A reader-thread message box waits for nobody now, so the link can end.
  desktop.Close();
  view.SetController(nullptr);
  return 0;
}

}  // namespace korvane
