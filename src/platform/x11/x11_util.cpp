/*
 * Keeps a process-wide stack of XErrorTrap pointers behind one Xlib error handler. Handle passes
 * each X error to the innermost trap on the same display, or else to the handler found at the
 * first Add. Traps register in their constructor and leave in their destructor, syncing first both
 * times. ErrorSeen reads and resets a trap's count under the same mutex Handle uses.
 */
#include "platform/x11/x11_util.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace korvane::platform {

// The traps set, innermost last, and the handler that was there before.
struct XErrorTraps {
  static XErrorTraps& Get() {
    static XErrorTraps traps;
    return traps;
  }

  static int Handle(Display* display, XErrorEvent* error) {
    XErrorTraps& traps = Get();
    XErrorHandler previous = nullptr;
    {
      std::lock_guard lock(traps.mutex);
      // Searched from the back: the innermost trap on this display takes the error.
      const auto trap = std::find_if(traps.stack.rbegin(), traps.stack.rend(),
                                     [display](XErrorTrap* t) { return t->display_ == display; });
      if (trap != traps.stack.rend()) {
        // Only the first error is kept; later ones just raise the count. Returning 0 lets the
        // program go on.
        if ((*trap)->errors_++ == 0) (*trap)->first_ = *error;
        return 0;
      }
      previous = traps.previous;
    }
    // The previous handler runs outside the lock, so it may itself set or remove traps.
    return previous != nullptr ? previous(display, error) : 0;
  }

  void Add(XErrorTrap* trap) {
    std::lock_guard lock(mutex);
    // The handler is installed once, by the first trap. It stays installed afterwards, passing
    // errors of untrapped displays to the previous handler.
    if (!installed) {
      previous = XSetErrorHandler(Handle);
      installed = true;
    }
    stack.push_back(trap);
  }

  void Remove(XErrorTrap* trap) {
    std::lock_guard lock(mutex);
    // Removal is by identity, so traps may end in any order.
    stack.erase(std::remove(stack.begin(), stack.end(), trap), stack.end());
  }

  std::mutex mutex;
  std::vector<XErrorTrap*> stack;
  XErrorHandler previous = nullptr;
  bool installed = false;
};

DisplayPtr OpenDisplay(std::string& error) {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    error = std::string("cannot open the X display ") +
            (name != nullptr && *name != '\0' ? name : "(DISPLAY is not set)");
  }
  return display;
}

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  // Errors of requests sent before the trap are not ours to collect.
  XSync(display_, False);
  XErrorTraps::Get().Add(this);
}

XErrorTrap::~XErrorTrap() {
  // Syncs before leaving the stack, so replies to this trap's requests cannot reach an outer trap
  // or the previous handler.
  XSync(display_, False);
  XErrorTraps::Get().Remove(this);
}

bool XErrorTrap::ErrorSeen(std::string* what) {
  XSync(display_, False);
  XErrorEvent first{};
  {
    std::lock_guard lock(XErrorTraps::Get().mutex);
    // The count is reset, so the next call reports only errors that arrive after this one.
    if (errors_ == 0) return false;
    first = first_;
    errors_ = 0;
  }
  if (what != nullptr) {
    char text[160] = {};
    // Example: the text comes out as "<error text> (request 20.0)": the major and minor codes,
    // formatted outside the lock.
    XGetErrorText(display_, first.error_code, text, sizeof text);
    *what = std::string(text) + " (request " + std::to_string(first.request_code) + "." +
            std::to_string(first.minor_code) + ")";
  }
  return true;
}

}  // namespace korvane::platform
