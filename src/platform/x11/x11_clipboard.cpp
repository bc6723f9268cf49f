#include "platform/x11/x11_clipboard.hpp"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

#include "platform/common/text.hpp"
#include "platform/x11/x11_clipboard_server.hpp"
#include "platform/x11/x11_util.hpp"

namespace korvane::platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long an owner may take to answer, or to hand over the next piece of
// a large text, before the clipboard counts as unreadable.
constexpr std::chrono::seconds kOwnerPatience{10};

class X11Clipboard final : public Clipboard {
 public:
  explicit X11Clipboard(DisplayPtr display) : display_(std::move(display)) {}

  bool SetText(std::u16string_view text, std::string& error) override {
    return ServeClipboardText(Utf16ToUtf8(text), error);
  }

  std::optional<std::u16string> Text(std::string& error) override {
    Display* display = display_.get();
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) == None) {
      error = "the clipboard is empty";
      return std::nullopt;
    }
    XErrorTrap trap(display);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    std::optional<std::string> bytes =
        Convert(window, clipboard, XInternAtom(display, "UTF8_STRING", False), error);
    std::optional<std::u16string> text;
    if (bytes) {
      text = Utf8ToUtf16(*bytes);
    } else if ((bytes = Convert(window, clipboard, XA_STRING, error))) {
      // STRING is Latin-1.
      text.emplace(bytes->begin(), bytes->end());
      for (char16_t& unit : *text)
        unit = static_cast<unsigned char>(unit);
    }
    XDestroyWindow(display, window);
    std::string what;
    if (!text && trap.ErrorSeen(&what)) error += " (" + what + ")";
    return text;
  }

 private:
  // Waits for an event of `window` that `match` accepts.
  template <typename Match>
  bool WaitFor(Window window, XEvent& event, Match match) {
    Display* display = display_.get();
    const auto giveUp = Clock::now() + kOwnerPatience;
    for (;;) {
      while (XCheckWindowEvent(display, window, PropertyChangeMask, &event)) {
        if (match(event)) return true;
      }
      if (XCheckTypedWindowEvent(display, window, SelectionNotify, &event) && match(event))
        return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
      if (left <= 0) return false;
      pollfd readable{ConnectionNumber(display), POLLIN, 0};
      poll(&readable, 1, static_cast<int>(left));
      XEventsQueued(display, QueuedAfterReading);
    }
  }

  // The whole property, deleted once read; nullopt when it is not there.
  std::optional<std::string> TakeProperty(Window window, Atom property, Atom* type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_.get(), window, property, 0, 0x1FFFFFFF, True, AnyPropertyType,
                           type, &format, &count, &after, &data) != Success)
      return std::nullopt;
    std::string bytes;
    if (data != nullptr) {
      if (format == 8) bytes.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    return bytes;
  }

  // The selection converted to `target` on `window`; large texts arrive in
  // pieces (the INCR protocol).
  std::optional<std::string> Convert(Window window, Atom selection, Atom target,
                                     std::string& error) {
    Display* display = display_.get();
    const Atom property = XInternAtom(display, "KORVANE_CLIPBOARD", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    XConvertSelection(display, selection, target, property, window, CurrentTime);
    XFlush(display);
    XEvent event;
    if (!WaitFor(window, event, [](const XEvent& e) { return e.type == SelectionNotify; })) {
      error = "the clipboard's owner did not answer";
      return std::nullopt;
    }
    if (event.xselection.property == None) {
      error = "the clipboard holds no text";
      return std::nullopt;
    }
    Atom type = None;
    std::optional<std::string> bytes = TakeProperty(window, property, &type);
    if (!bytes || type != incr) {
      if (!bytes) error = "the clipboard's text could not be read";
      return bytes;
    }
    std::string whole;
    for (;;) {
      const bool arrived = WaitFor(window, event, [property](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.atom == property &&
               e.xproperty.state == PropertyNewValue;
      });
      if (!arrived) {
        error = "the clipboard's owner stopped in the middle of a large text";
        return std::nullopt;
      }
      std::optional<std::string> piece = TakeProperty(window, property, &type);
      if (!piece) {
        error = "the clipboard's text could not be read";
        return std::nullopt;
      }
      if (piece->empty()) return whole;
      whole += *piece;
    }
  }

  DisplayPtr display_;
};

}  // namespace

std::unique_ptr<Clipboard> OpenX11Clipboard(std::string& error) {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    error = std::string("cannot open the X display ") + XDisplayName(nullptr);
    return nullptr;
  }
  return std::make_unique<X11Clipboard>(std::move(display));
}

}  // namespace korvane::platform
