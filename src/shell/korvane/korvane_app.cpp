#include "shell/korvane/korvane_app.hpp"

#include <QApplication>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "delivery/serial_read.hpp"
#include "desktop/desktop_status_display.hpp"
#include "desktop/formatter_template_renderer.hpp"
#include "desktop/korvane_dlg.hpp"
#include "desktop/tab_hot_keys.hpp"
#include "device/reader_link.hpp"
#include "device/reader_presence_poll.hpp"
#include "output/formatter_binding.hpp"
#include "output/formatter_failure_notice.hpp"
#include "platform/common/beep.hpp"
#include "platform/common/clipboard.hpp"
#include "platform/common/clock.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/hot_keys.hpp"
#include "platform/common/keyboard_sink.hpp"
#include "platform/common/log.hpp"
#include "platform/common/log_file.hpp"
#include "platform/common/named_mutex.hpp"
#include "platform/common/program_folders.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/serial_devices.hpp"
#include "platform/common/session.hpp"
#include "platform/common/system_message.hpp"
#include "platform/common/text.hpp"
#include "platform/common/top_level_windows.hpp"
#include "qt/main_window.hpp"
#include "qt/popup_notifier_windows.hpp"
#include "qt/qt_clipboard.hpp"
#include "qt/qt_desktop.hpp"
#include "shell/user_program_folder.hpp"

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
  void ReconnectReader() override { link_.ReconnectReader(); }

 private:
  ReaderLink link_;
};

// Timer 2 of the main window: the USB presence poll that starts the reader
// link and reconnects a reader that comes back.
class DesktopPresencePoll : public PresencePoll {
 public:
  DesktopPresencePoll(std::filesystem::path sysfsRoot, CKorvaneDlg*& window)
      : poll_(
            std::move(sysfsRoot),
            {[&window](std::int32_t code, std::int32_t delay) { window->PushStatus(code, delay); },
             [&window] { window->ConnectReader(); }, [&window] { window->ReconnectReader(); }}) {}
  void Poll() override { poll_.Poll(); }

 private:
  ReaderPresencePoll poll_;
};

// The serial devices present, for the Reader Configuration dialog.
class PresentSerialDevices : public SerialDeviceList {
 public:
  std::vector<SerialDevice> Present() override {
    std::vector<SerialDevice> devices;
    for (const platform::SerialDevice& device : platform::ListSerialDevices()) {
      SerialDevice& shown = devices.emplace_back();
      shown.path = platform::Utf8ToUtf16(device.path);
      for (const std::string& link : device.byIdLinks)
        shown.byIdLinks.push_back(platform::Utf8ToUtf16(link));
    }
    return devices;
  }
};

// A desktop without hot keys: every combination is refused, so every tab
// keeps its shortcut with id 0, as for one another program holds.
class NoHotKeys : public platform::HotKeys {
 public:
  bool Register(std::uint16_t, std::uint16_t, std::uint16_t) override { return false; }
  bool Unregister(std::uint16_t) override { return false; }
  bool IsKeyDown(std::uint16_t) override { return false; }
};

// XTest reaches only X11 programs on a Wayland session: said once, at start.
void TellOfWayland(desktop::PopupNotifiers& popups) {
  if (platform::CurrentSessionType() != platform::SessionType::kWayland) return;
  constexpr char16_t kNotice[] =
      u"This is a Wayland session: Korvane types only into X11 (XWayland) programs.";
  platform::Log(platform::LogLevel::kWarning, platform::Utf16ToUtf8(kNotice));
  popups.ShowPopup(desktop::PopupKind::kWarning, kNotice, 500, 8000, 500);
}

// Makes the program folder the working directory: the one asked for, the
// user's own for an installed program (made ready first), or the current
// directory for a build's program, which is started in its program folder.
void EnterProgramFolder(const std::filesystem::path& workdir) {
  std::filesystem::path folder = workdir;
  const std::filesystem::path programFolder = platform::OwnProgramFolder();
  if (folder.empty() && !IsBuildFolder(programFolder)) {
    const auto own = UserProgramFolder();
    std::string error;
    if (!own) {
      error = "neither $XDG_DATA_HOME nor $HOME is set: no program folder of the user's";
    } else if (PrepareProgramFolder(*own, InstallationOf(programFolder), error)) {
      folder = *own;
    } else if (std::error_code code; std::filesystem::is_directory(*own, code)) {
      folder = *own;
    }
    if (!error.empty()) {
      platform::Log(platform::LogLevel::kError, error);
      std::cerr << "korvane: " << error << '\n';
    }
  }
  if (folder.empty()) return;
  std::error_code code;
  std::filesystem::current_path(folder, code);
  if (code) {
    platform::Log(platform::LogLevel::kError,
                  "cannot enter the program folder " + folder.string() + ": " + code.message());
  } else {
    platform::Log(platform::LogLevel::kInfo, "the program folder: " + folder.string());
  }
}

std::filesystem::path CurrentDirectory() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path() : current;
}

}  // namespace

int CKorvaneApp::InitInstance(int argc, char** argv) {
  // The diagnostics log, for the life of the process (threads may log to
  // the end).
  static std::optional<platform::FileLogSink> log;
  if (const auto path = platform::DefaultLogFilePath()) {
    log.emplace(*path);
    platform::SetLogSink(&*log);
  } else {
    std::cerr << "korvane: neither $XDG_STATE_HOME nor $HOME is set: no log is kept\n";
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korvane"));
  // Hiding into the tray closes the last window; only "Exit" ends the run.
  QApplication::setQuitOnLastWindowClosed(false);

  QObject uiThread;
  qt::QtDesktop desktop(uiThread);
  // Held for the life of the process; one that cannot be made at all counts
  // as the only instance.
  const std::unique_ptr<platform::NamedMutex> instance = platform::CreateNamedMutex(kInstanceName);
  if (instance->State() == platform::NamedMutexState::kUnavailable)
    platform::Log(platform::LogLevel::kWarning,
                  "the single-instance guard cannot be made: " + instance->Error());
  if (instance->State() == platform::NamedMutexState::kAlreadyExists) {
    desktop.ShowMessage(u"Another instance of the program is running", u"Korvane",
                        platform::MessageIcon::kWarning);
    return 0;
  }
  EnterProgramFolder(options_.workdir);

  std::string error;
  std::unique_ptr<platform::KeyboardSink> keyboard = platform::OpenKeyboard(error);
  if (!keyboard) {
    platform::Log(platform::LogLevel::kError, "nothing can be typed: " + error);
    keyboard = std::make_unique<platform::RecordingKeyboard>();
  }
  const std::unique_ptr<platform::ForegroundWindow> foreground = platform::OpenForegroundWindow();
  // The formatter, loaded at run time, shows its messages, reads the window
  // in front and sets the clipboard through the program's own: the
  // clipboard is served by this process on the user-interface thread.
  qt::QtClipboard clipboard(uiThread);
  platform::SetSystemDesktop(&desktop);
  platform::SetSystemForegroundWindow(foreground.get());
  platform::SetSystemClipboard(&clipboard);
  // Without the formatter a document read gives no text, and its delivery
  // would end in "Ready" with nothing typed: the operator is told, once
  // for a run of failures, with the reason. The box is posted to the
  // user-interface thread: the delivering thread holds the delivery lock,
  // which a tab's hot key pressed meanwhile would wait for.
  const FormatterFailureNotice formatterNotice([&uiThread, &desktop](const std::string& failure) {
    QMetaObject::invokeMethod(
        &uiThread,
        [&desktop, failure] {
          desktop.ShowMessageWithCause(u"The formatter \"" +
                                           platform::Utf8ToUtf16(kFormatterProgId) +
                                           u"\" cannot be created: the documents read give no "
                                           u"text to type or save.",
                                       u"Korvane", platform::MessageIcon::kWarning, failure);
        },
        Qt::QueuedConnection);
  });
  Serial_read reading(*keyboard, *foreground);

  PresentSerialDevices devices;
  qt::MainWindow view(desktop, devices);
  qt::PopupNotifierWindows popups;
  DesktopStatusDisplay display(view, popups, platform::Beep);
  CKorvaneDlg* window = nullptr;
  // Presses arrive on the hot keys' own thread and are handled on the
  // user-interface thread, as the system's hot key message would be.
  std::unique_ptr<platform::HotKeys> systemHotKeys = platform::OpenHotKeys(
      [&uiThread, &window](std::uint16_t id) {
        QMetaObject::invokeMethod(
            &uiThread,
            [&window, id] {
              if (window != nullptr) window->OnHotKey(id);
            },
            Qt::QueuedConnection);
      },
      error);
  if (!systemHotKeys) {
    platform::Log(platform::LogLevel::kError, "the tabs' hot keys cannot be registered: " + error);
    systemHotKeys = std::make_unique<NoHotKeys>();
  }
  TabHotKeys hotKeys(*systemHotKeys);
  DesktopPresencePoll presence(options_.sysfsRoot, window);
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
  // "Edit Data" previews through the formatter between deliveries.
  const std::unique_ptr<platform::TopLevelWindows> windowList = platform::OpenTopLevelWindows();
  FormatterTemplateRenderer previewRenderer(dialog.Settings(),
                                            [&reading](const std::function<void()>& render) {
                                              return reading.TryBetweenDeliveries(render);
                                            });
  view.SetDataEditServices([&] {
    const auto [document, kind] = reading.LastDocument();
    return DataEditServices{*windowList, previewRenderer, DocumentReadLast(document, kind)};
  });
  dialog.OnInitDialog();
  view.show();
  TellOfWayland(popups);
  QApplication::exec();
  dialog.OnDestroy();
  window = nullptr;
  // A reader-thread message box waits for nobody now, so the link can end.
  desktop.Close();
  clipboard.Close();
  platform::SetSystemClipboard(nullptr);
  platform::SetSystemForegroundWindow(nullptr);
  platform::SetSystemDesktop(nullptr);
  view.SetController(nullptr);
  view.SetDataEditServices(nullptr);
  return 0;
}

}  // namespace korvane
