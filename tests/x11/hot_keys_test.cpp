// A tab's hot key on a real X display: pressed through XTest, it delivers
// the document read last through that tab once the modifiers are up, once
// for a held key; a combination another client holds is refused. The main
// window's logic runs over a fake view; the settle timer's ticks are the
// test's, and the presses reach it as the user-interface thread would pass
// them on.
#include "platform/common/hot_keys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "config/settings_file.hpp"
#include "desktop/fake_main_window_view.hpp"
#include "desktop/korvane_dlg.hpp"
#include "desktop/tab_hot_keys.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/text.hpp"
#include "support/formatter_folder.hpp"
#include "support/recording_desktop.hpp"
#include "support/settings_fixtures.hpp"
#include "support/temp_dir.hpp"
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
// clang-format on

namespace korvane {
namespace {

using ::testing::ElementsAre;

const std::u16string kPassport =
    u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\rL898902C36UTO7408122F1204159ZE184226B<<<<<10";

class NoPresence : public PresencePoll {
 public:
  void Poll() override {}
};

// The presses the hot keys' thread reports, waited for by the test.
class Presses {
 public:
  void Add(std::uint16_t id) {
    std::lock_guard lock(mutex_);
    ids_.push_back(id);
    arrived_.notify_all();
  }
  // Waits until `count` presses have arrived and takes them.
  std::vector<std::uint16_t> Take(std::size_t count) {
    std::unique_lock lock(mutex_);
    // A safety net against a hang, far beyond any busy machine's delay.
    arrived_.wait_for(lock, std::chrono::seconds(60), [&] { return ids_.size() >= count; });
    std::vector<std::uint16_t> taken(ids_.begin(), ids_.end());
    ids_.clear();
    return taken;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::uint16_t> ids_;
};

struct XDisplay {
  XDisplay() : display(XOpenDisplay(nullptr)) {}
  ~XDisplay() {
    if (display != nullptr) XCloseDisplay(display);
  }
  Display* display;
};

class HotKeysOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') GTEST_SKIP() << "no X display (tools/test.sh starts one)";
    ASSERT_NE(x_.display, nullptr);
    std::string error;
    system_ = platform::OpenHotKeys([this](std::uint16_t id) { presses_.Add(id); }, error);
    ASSERT_TRUE(system_) << error;
    hotKeys_ = std::make_unique<TabHotKeys>(*system_);
  }
  void TearDown() override {
    if (window_) window_->OnDestroy();
  }

  void Start(const std::vector<Tab>& tabs) {
    SaveSettings file;
    file.SetPath(folder_.path() / kSettingsFileName);
    file.SetSettings(test::SettingsWithTabs(tabs, 0));
    ASSERT_TRUE(file.Write());
    reading_.m_onDelivery = [this](const Delivery& delivery) {
      deliveries_.push_back(std::to_string(delivery.tab) + " " + delivery.mode + " " +
                            platform::Utf16ToUtf8(delivery.text));
    };
    window_ = std::make_unique<CKorvaneDlg>(
        view_, reading_, desktop_, display_,
        MainWindowServices{*hotKeys_, presence_, [] { return nullptr; }, [] { return 0; },
                           [](int) {}, [this] { return folder_.path(); }});
    window_->OnInitDialog();
  }

  std::vector<std::uint16_t> Ids() {
    std::vector<std::uint16_t> ids;
    const TabList tabs = window_->Settings().CopyTabList();
    for (int i = 0; i < tabs.Count(); ++i)
      ids.push_back(tabs.Get(i).hotkey.id);
    return ids;
  }

  void Key(KeySym keysym, bool down) {
    XTestFakeKeyEvent(x_.display, XKeysymToKeycode(x_.display, keysym), down ? True : False,
                      CurrentTime);
    XSync(x_.display, False);
  }

  // Ticks of timer 1 while it runs, at most `ticks`; how many ran.
  int Tick(int ticks) {
    int ran = 0;
    while (ran < ticks && view_.timers.contains(MainTimer::kHotKeySettle)) {
      window_->OnTimer(MainTimer::kHotKeySettle);
      ++ran;
    }
    return ran;
  }

  XDisplay x_;
  Presses presses_;
  std::unique_ptr<platform::HotKeys> system_;
  std::unique_ptr<TabHotKeys> hotKeys_;
  test::FormatterFolder component_;
  test::TempDir folder_;
  test::FakeMainWindowView view_;
  platform::RecordingKeyboard keyboard_;
  platform::FixedForegroundWindow foreground_{u""};
  Serial_read reading_{keyboard_, foreground_};
  test::RecordingDesktop desktop_;
  NoStatusDisplay display_;
  NoPresence presence_;
  std::unique_ptr<CKorvaneDlg> window_;
  std::vector<std::string> deliveries_;
};

TEST_F(HotKeysOnX11, AHeldTabHotKeyDeliversTheLastDocumentOnceTheModifiersAreUp) {
  Tab typing = test::MakeTab(u"typed <FAM>", kTypeIntoWindow);
  Tab hot = test::MakeTab(u"again <FAM> <NAME1>", kProduceTextOnly);
  hot.hotkey.SetKey('K', Hotkey::kCtrl | Hotkey::kAlt);
  Start({typing, hot});
  ASSERT_THAT(Ids(), ElementsAre(0, 0xC000));
  reading_.ProcessMessage(kPassport);
  ASSERT_EQ(deliveries_.size(), 1u);
  deliveries_.clear();

  // Held down: the keyboard repeats the key, each repeat a message.
  Key(XK_Control_L, true);
  Key(XK_Alt_L, true);
  constexpr int kRepeats = 5;
  for (int i = 0; i < kRepeats; ++i)
    Key(XK_k, true);
  // The server's own repeat may add presses on a slow machine.
  const std::vector<std::uint16_t> pressed = presses_.Take(kRepeats);
  ASSERT_GE(pressed.size(), std::size_t{kRepeats});
  for (const std::uint16_t id : pressed) {
    window_->OnHotKey(id);
    Tick(5);
  }
  // Quiet long enough, but Ctrl and Alt are still down.
  EXPECT_EQ(Tick(200), 200);
  EXPECT_TRUE(deliveries_.empty());

  Key(XK_k, false);
  Key(XK_Alt_L, false);
  EXPECT_TRUE(deliveries_.empty());
  EXPECT_EQ(Tick(1), 1);  // Ctrl alone still holds it back
  EXPECT_TRUE(deliveries_.empty());
  Key(XK_Control_L, false);
  Tick(1000);
  EXPECT_FALSE(view_.timers.contains(MainTimer::kHotKeySettle));
  EXPECT_THAT(deliveries_, ElementsAre("1 text again ERIKSSON ANNA"));
  // The tab is shown, but the active tab stays the one reads go through.
  EXPECT_EQ(view_.selectedItem, 1);
  EXPECT_EQ(window_->Settings().CopyTabList().activetab(), 0);
  EXPECT_EQ(window_->Settings().Copy().pendingtab(), -1);
}

TEST_F(HotKeysOnX11, ACombinationAnotherClientHoldsIsRefused) {
  Display* other = x_.display;
  const KeyCode j = XKeysymToKeycode(other, XK_j);
  XGrabKey(other, j, ControlMask | Mod1Mask, DefaultRootWindow(other), False, GrabModeAsync,
           GrabModeAsync);
  XSync(other, False);

  Tab taken = test::MakeTab(u"j", kProduceTextOnly);
  taken.hotkey.SetKey('J', Hotkey::kCtrl | Hotkey::kAlt);
  Tab free = test::MakeTab(u"f", kProduceTextOnly);
  free.hotkey.SetKey(0x75, Hotkey::kShift);  // F6
  Tab again = free;                          // ours already
  Start({taken, free, again});

  EXPECT_THAT(Ids(), ElementsAre(0, 0xC000, 0));
  const platform::AtomTable& atoms = system_->Atoms();
  EXPECT_EQ(atoms.Find(TabHotKeys::AtomName(
                platform::hot_key_mod::kControl | platform::hot_key_mod::kAlt, 'J')),
            0);
  EXPECT_EQ(system_->Atoms().References(0xC000), 1);

  // Once the other client lets go, registering again takes it.
  XUngrabKey(other, j, ControlMask | Mod1Mask, DefaultRootWindow(other));
  XSync(other, False);
  window_->OnScanShortcutChanged();  // registers every tab again
  EXPECT_THAT(Ids(), ElementsAre(0xC000, 0xC001, 0));
}

bool refused = false;

// Whether another client could grab the combination now: false while the
// service holds it.
bool Grabbable(Display* display, KeyCode code, unsigned mask) {
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    refused = true;
    return 0;
  });
  refused = false;
  XGrabKey(display, code, mask, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
  XSync(display, False);
  const bool grabbed = !refused;
  if (grabbed) XUngrabKey(display, code, mask, DefaultRootWindow(display));
  XSync(display, False);
  XSetErrorHandler(previous);
  return grabbed;
}

// A keycode that carries no keysym.
KeyCode SpareKeycode(Display* display) {
  int low = 0, high = 0;
  XDisplayKeycodes(display, &low, &high);
  for (int code = high; code >= low; --code) {
    int perCode = 0;
    KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(code), 1, &perCode);
    bool empty = true;
    for (int i = 0; i < perCode; ++i)
      empty = empty && syms[i] == NoSymbol;
    XFree(syms);
    if (empty) return static_cast<KeyCode>(code);
  }
  return 0;
}

TEST_F(HotKeysOnX11, AfterAKeyboardMappingChangeTheKeyThatCarriesTheSymbolIsGrabbed) {
  Display* other = x_.display;
  const KeyCode old = XKeysymToKeycode(other, XK_k);
  const KeyCode spare = SpareKeycode(other);
  ASSERT_NE(spare, 0);
  int perCode = 0;
  KeySym* saved = XGetKeyboardMapping(other, old, 1, &perCode);
  const std::vector<KeySym> oldSyms(saved, saved + perCode);
  XFree(saved);

  Tab hot = test::MakeTab(u"<FAM>", kProduceTextOnly);
  hot.hotkey.SetKey('K', Hotkey::kCtrl | Hotkey::kAlt);
  Start({hot});
  ASSERT_THAT(Ids(), ElementsAre(0xC000));
  ASSERT_FALSE(Grabbable(other, old, ControlMask | Mod1Mask));

  // "k" moves to another key.
  std::vector<KeySym> moved(oldSyms.size(), NoSymbol);
  XChangeKeyboardMapping(other, old, perCode, moved.data(), 1);
  moved[0] = XK_k;
  XChangeKeyboardMapping(other, spare, perCode, moved.data(), 1);
  XSync(other, False);
  // The server has sent the service the change before it answered the
  // sync above. The service's thread reads what has arrived after each
  // call it carries out, so the second call finds the change followed.
  system_->IsKeyDown('K');
  system_->IsKeyDown('K');
  EXPECT_FALSE(Grabbable(other, spare, ControlMask | Mod1Mask));
  EXPECT_TRUE(Grabbable(other, old, ControlMask | Mod1Mask));

  XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Control_L), True, CurrentTime);
  XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Alt_L), True, CurrentTime);
  XTestFakeKeyEvent(other, spare, True, CurrentTime);
  XTestFakeKeyEvent(other, spare, False, CurrentTime);
  XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Alt_L), False, CurrentTime);
  XTestFakeKeyEvent(other, XKeysymToKeycode(other, XK_Control_L), False, CurrentTime);
  XSync(other, False);
  EXPECT_THAT(presses_.Take(1), ElementsAre(0xC000));

  // The keyboard as it was.
  std::vector<KeySym> none(oldSyms.size(), NoSymbol);
  XChangeKeyboardMapping(other, spare, perCode, none.data(), 1);
  XChangeKeyboardMapping(other, old, perCode, const_cast<KeySym*>(oldSyms.data()), 1);
  XSync(other, False);
}

}  // namespace
}  // namespace korvane
