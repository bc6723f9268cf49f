#include "platform/x11/x11_hot_keys.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/common/log.hpp"
#include "platform/x11/virtual_key_symbols.hpp"
#include "platform/x11/x11_keymap.hpp"
#include "platform/x11/x11_util.hpp"

namespace korvane::platform {
namespace {

// A registered combination and the grab that carries it now (code 0 while
// no key carries it).
struct Registration {
  std::uint16_t modifiers = 0;
  std::uint16_t vk = 0;
  KeyCode code = 0;
  unsigned mask = 0;
};

class X11HotKeys final : public HotKeys {
 public:
  X11HotKeys(DisplayPtr display, int xkbEventBase, int wakeRead, int wakeWrite,
             PressedHandler onPressed)
      : display_(std::move(display)),
        xkbEventBase_(xkbEventBase),
        wakeRead_(wakeRead),
        wakeWrite_(wakeWrite),
        onPressed_(std::move(onPressed)) {
    XkbSelectEvents(display_.get(), XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    ReadKeyboard();
    thread_ = std::thread([this] { Loop(); });
  }

  ~X11HotKeys() override {
    Call([this] {
      for (auto& [id, registration] : registrations_)
        Ungrab(registration);
      XSync(display_.get(), False);
      stopping_ = true;
    });
    thread_.join();
    close(wakeRead_);
    close(wakeWrite_);
  }

  bool Register(std::uint16_t id, std::uint16_t modifiers, std::uint16_t vk) override {
    bool done = false;
    Call([&] { done = Grab(id, modifiers, vk); });
    return done;
  }

  bool Unregister(std::uint16_t id) override {
    bool done = false;
    Call([&] {
      const auto found = registrations_.find(id);
      if (found == registrations_.end()) return;
      Ungrab(found->second);
      XSync(display_.get(), False);
      registrations_.erase(found);
      done = true;
    });
    return done;
  }

  bool IsKeyDown(std::uint16_t vk) override {
    bool down = false;
    Call([&] {
      char keys[32] = {};
      XQueryKeymap(display_.get(), keys);
      for (const KeySym keysym : KeysymsOfVirtualKey(vk)) {
        const KeyCode code = keymap_.KeyOf(keysym);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) down = true;
      }
    });
    return down;
  }

 private:
  // Runs `task` on the service's thread and waits for it; nothing runs once
  // the thread has ended.
  void Call(const std::function<void()>& task) {
    std::unique_lock lock(mutex_);
    if (ended_) return;
    const std::uint64_t ticket = ++posted_;
    tasks_.push_back(task);
    const char wake = 1;
    while (write(wakeWrite_, &wake, 1) < 0 && errno == EINTR) {
    }
    done_.wait(lock, [&] { return finished_ >= ticket || ended_; });
  }

  void RunTasks() {
    char drained[64];
    while (read(wakeRead_, drained, sizeof drained) > 0) {
    }
    std::unique_lock lock(mutex_);
    while (!tasks_.empty()) {
      const std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
      ++finished_;
    }
    done_.notify_all();
  }

  void Loop() {
    Display* display = display_.get();
    while (!stopping_) {
      if (XPending(display) == 0) {
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
          Log(LogLevel::kError, std::string("hot keys end: poll: ") + ErrnoText(errno));
          std::lock_guard lock(mutex_);
          ended_ = true;
          done_.notify_all();
          return;
        }
      }
      RunTasks();
      bool remap = false;
      while (!stopping_ && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
          Pressed(event.xkey);
        } else if (event.type == MappingNotify) {
          XRefreshKeyboardMapping(&event.xmapping);
          remap = remap || event.xmapping.request != MappingPointer;
        } else if (event.type == xkbEventBase_) {
          remap = true;
        }
      }
      if (remap) GrabAgain();
    }
  }

  void Pressed(const XKeyEvent& key) {
    const unsigned held = key.state & combinationMask_;
    for (const auto& [id, registration] : registrations_)
      if (registration.code == key.keycode && registration.mask == held) onPressed_(id);
  }

  // The modifier masks of this keyboard, and its keymap.
  void ReadKeyboard() {
    Display* display = display_.get();
    keymap_.Read(display);
    altMask_ = XkbKeysymToModifiers(display, XK_Alt_L);
    superMask_ = XkbKeysymToModifiers(display, XK_Super_L);
    combinationMask_ = ShiftMask | ControlMask | altMask_ | superMask_;
    const unsigned locks[] = {LockMask, XkbKeysymToModifiers(display, XK_Num_Lock),
                              XkbKeysymToModifiers(display, XK_Scroll_Lock)};
    lockVariants_ = {0};
    for (const unsigned lock : locks) {
      if (lock == 0 || (lock & combinationMask_) != 0) continue;
      const std::vector<unsigned> before = lockVariants_;
      for (const unsigned variant : before)
        if (std::find(lockVariants_.begin(), lockVariants_.end(), variant | lock) ==
            lockVariants_.end())
          lockVariants_.push_back(variant | lock);
    }
  }

  unsigned MaskOf(std::uint16_t modifiers) const {
    unsigned mask = 0;
    if (modifiers & hot_key_mod::kShift) mask |= ShiftMask;
    if (modifiers & hot_key_mod::kControl) mask |= ControlMask;
    if (modifiers & hot_key_mod::kAlt) mask |= altMask_;
    if (modifiers & hot_key_mod::kWin) mask |= superMask_;
    return mask;
  }

  bool Grab(std::uint16_t id, std::uint16_t modifiers, std::uint16_t vk) {
    if (registrations_.contains(id)) return false;
    Registration registration{modifiers, vk, 0, MaskOf(modifiers)};
    if (!GrabKey(registration)) return false;
    registrations_.emplace(id, registration);
    return true;
  }

  // Grabs the key that carries the registration's virtual key now.
  bool GrabKey(Registration& registration) {
    registration.code = 0;
    const KeyCode code = keymap_.KeyOf(KeysymOfVirtualKey(registration.vk));
    if (code == 0) {
      Log(LogLevel::kWarning,
          "hot key " + std::to_string(registration.vk) + ": no key of the keyboard carries it");
      return false;
    }
    for (const auto& [id, other] : registrations_)
      if (&other != &registration && other.code == code && other.mask == registration.mask)
        return false;  // ours already
    Display* display = display_.get();
    const Window root = DefaultRootWindow(display);
    XErrorTrap trap(display);
    for (const unsigned variant : lockVariants_)
      XGrabKey(display, code, registration.mask | variant, root, False, GrabModeAsync,
               GrabModeAsync);
    std::string what;
    if (trap.ErrorSeen(&what)) {
      for (const unsigned variant : lockVariants_)
        XUngrabKey(display, code, registration.mask | variant, root);
      XSync(display, False);
      Log(LogLevel::kInfo, "hot key " + std::to_string(registration.modifiers) + "+" +
                               std::to_string(registration.vk) +
                               " is taken by another program: " + what);
      return false;
    }
    registration.code = code;
    return true;
  }

  void Ungrab(const Registration& registration) { Ungrab(registration, lockVariants_); }
  void Ungrab(const Registration& registration, const std::vector<unsigned>& variants) {
    if (registration.code == 0) return;
    Display* display = display_.get();
    for (const unsigned variant : variants)
      XUngrabKey(display, registration.code, registration.mask | variant,
                 DefaultRootWindow(display));
  }

  // The keyboard changed: each combination goes to the key that carries it
  // now, with the masks of the new keyboard. A grab that stays as it was is
  // left alone, so that no press slips past while it would be made again.
  void GrabAgain() {
    const std::vector<unsigned> oldVariants = lockVariants_;
    ReadKeyboard();
    for (auto& [id, registration] : registrations_) {
      const KeyCode code = keymap_.KeyOf(KeysymOfVirtualKey(registration.vk));
      const unsigned mask = MaskOf(registration.modifiers);
      if (code != 0 && code == registration.code && mask == registration.mask &&
          oldVariants == lockVariants_)
        continue;
      Ungrab(registration, oldVariants);
      registration.code = 0;
      registration.mask = mask;
      if (!GrabKey(registration))
        Log(LogLevel::kWarning,
            "hot key " + std::to_string(id) + " is lost with the new keyboard mapping");
    }
    XSync(display_.get(), False);
  }

  DisplayPtr display_;
  int xkbEventBase_;
  int wakeRead_;
  int wakeWrite_;
  PressedHandler onPressed_;

  // The service's thread only.
  X11Keymap keymap_;
  unsigned altMask_ = 0;
  unsigned superMask_ = 0;
  unsigned combinationMask_ = 0;
  std::vector<unsigned> lockVariants_;
  std::map<std::uint16_t, Registration> registrations_;
  bool stopping_ = false;

  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<std::function<void()>> tasks_;
  std::uint64_t posted_ = 0;
  std::uint64_t finished_ = 0;
  bool ended_ = false;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<HotKeys> OpenX11HotKeys(HotKeys::PressedHandler onPressed, std::string& error) {
  DisplayPtr display = OpenDisplay(error);
  if (!display) return nullptr;
  int opcode = 0, event = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display.get(), &opcode, &event, &errorBase, &major, &minor)) {
    error = "the X display has no XKB extension";
    return nullptr;
  }
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("no pipe for the hot keys' thread: ") + ErrnoText(errno);
    return nullptr;
  }
  return std::make_unique<X11HotKeys>(std::move(display), event, wake[0], wake[1],
                                      std::move(onPressed));
}

}  // namespace korvane::platform
