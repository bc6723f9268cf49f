#include "platform/x11/x11_clipboard_server.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/common/log.hpp"

namespace korvane::platform {
namespace {

// The room a request leaves for property data.
long LargestText(Display* display) {
  long units = XExtendedMaxRequestSize(display);
  if (units == 0) units = XMaxRequestSize(display);
  return units * 4 - 64;
}

bool IsLatin1(const std::string& utf8, std::string& latin1) {
  latin1.clear();
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      latin1 += static_cast<char>(byte);
    } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
      latin1 += static_cast<char>(((byte & 0x03) << 6) | (utf8[++i] & 0x3F));
    } else {
      return false;
    }
  }
  return true;
}

class SelectionOwner {
 public:
  SelectionOwner(Display* display, const std::string& utf8) : display_(display), utf8_(utf8) {
    const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    clipboard_ = atom("CLIPBOARD");
    utf8String_ = atom("UTF8_STRING");
    text_ = atom("TEXT");
    mimeText_ = atom("text/plain;charset=utf-8");
    targets_ = atom("TARGETS");
    timestamp_ = atom("TIMESTAMP");
    latin1Ok_ = IsLatin1(utf8_, latin1_);
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window_, PropertyChangeMask);
  }

  // Takes the selection with a real timestamp, as owners must.
  bool Take(std::string& error) {
    XChangeProperty(display_, window_, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display_, window_, PropertyChangeMask, &event);
    time_ = event.xproperty.time;
    XSetSelectionOwner(display_, clipboard_, window_, time_);
    if (XGetSelectionOwner(display_, clipboard_) != window_) {
      error = "the X server gave the CLIPBOARD selection to another client";
      return false;
    }
    return true;
  }

  // Answers requests until another client owns the selection.
  void Serve() {
    for (;;) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionClear && event.xselectionclear.selection == clipboard_) return;
      if (event.type == SelectionRequest) Answer(event.xselectionrequest);
    }
  }

 private:
  void Answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Clients older than ICCCM 2 name no property: the target is one.
    const Atom property = request.property != None ? request.property : request.target;
    reply.property = Store(request, property) ? property : None;
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display_);
  }

  bool Store(const XSelectionRequestEvent& request, Atom property) {
    if (request.selection != clipboard_) return false;
    if (request.time != CurrentTime && request.time < time_) return false;
    const Atom target = request.target;
    if (target == targets_) {
      std::vector<Atom> offered{targets_, timestamp_, utf8String_, text_, mimeText_};
      if (latin1Ok_) offered.push_back(XA_STRING);
      XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered.data()),
                      static_cast<int>(offered.size()));
    } else if (target == timestamp_) {
      long time = static_cast<long>(time_);
      XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&time), 1);
    } else if (target == utf8String_ || target == text_ || target == mimeText_) {
      XChangeProperty(display_, request.requestor, property,
                      target == mimeText_ ? mimeText_ : utf8String_, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8_.data()),
                      static_cast<int>(utf8_.size()));
    } else if (target == XA_STRING && latin1Ok_) {
      XChangeProperty(display_, request.requestor, property, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(latin1_.data()),
                      static_cast<int>(latin1_.size()));
    } else {
      return false;
    }
    return true;
  }

  Display* display_;
  const std::string& utf8_;
  std::string latin1_;
  bool latin1Ok_ = false;
  Window window_ = 0;
  Time time_ = CurrentTime;
  Atom clipboard_, utf8String_, text_, mimeText_, targets_, timestamp_;
};

// A requestor's window may be gone before the answer reaches it.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}
// The server closed the connection: nothing is left to serve.
int EndServer(Display*) {
  _exit(0);
}

void Report(int fd, const std::string& message) {
  for (size_t done = 0; done < message.size();) {
    const ssize_t written = write(fd, message.data() + done, message.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<size_t>(written);
  }
  close(fd);
}

// The server process: reports "OK" on `status` once it owns the selection,
// else the reason, and serves until the selection is taken from it.
[[noreturn]] void RunServer(const std::string& utf8, int status) {
  // Keep nothing of the caller's open: its pipes must see their end.
  const int null = open("/dev/null", O_RDWR);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    dup2(null, fd);
  dup2(status, 3);
  closefrom(4);
  status = 3;
  // Named for what it is in process lists, not after the program it came from.
  prctl(PR_SET_NAME, "clipboard");
  if (chdir("/") != 0) {
    // Only keeps the caller's folder busy.
  }
  XSetErrorHandler(IgnoreError);
  XSetIOErrorHandler(EndServer);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    Report(status, std::string("cannot open the X display ") + XDisplayName(nullptr));
    _exit(1);
  }
  if (static_cast<long>(utf8.size()) > LargestText(display)) {
    Report(status, "the text (" + std::to_string(utf8.size()) +
                       " bytes) is larger than the X server's largest request (" +
                       std::to_string(LargestText(display)) + " bytes)");
    _exit(1);
  }
  SelectionOwner owner(display, utf8);
  std::string error;
  if (!owner.Take(error)) {
    Report(status, error);
    _exit(1);
  }
  Report(status, "OK");
  owner.Serve();
  _exit(0);
}

}  // namespace

bool ServeClipboardText(const std::string& utf8, std::string& error) {
  int status[2];
  if (pipe2(status, O_CLOEXEC) != 0) {
    error = "cannot serve the clipboard: " + ErrnoText(errno);
    return false;
  }
  // Started by a child that ends at once, the server belongs to the init
  // process: nobody here waits for it, and it outlives the caller.
  const pid_t child = fork();
  if (child < 0) {
    error = "cannot serve the clipboard: " + ErrnoText(errno);
    close(status[0]);
    close(status[1]);
    return false;
  }
  if (child == 0) {
    close(status[0]);
    setsid();
    if (fork() == 0) RunServer(utf8, status[1]);
    _exit(0);
  }
  close(status[1]);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }

  // The server's word: "OK" once it owns the selection, else why not.
  std::string answer;
  bool ended = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        giveUp - std::chrono::steady_clock::now());
    pollfd readable{status[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
      answer = "the clipboard server did not answer";
      break;
    }
    char buffer[256];
    const ssize_t got = read(status[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) ended = true;
    if (got > 0) answer.append(buffer, static_cast<size_t>(got));
  }
  close(status[0]);
  if (!ended || answer != "OK") {
    error = answer.empty() ? "the clipboard server ended before it took the clipboard" : answer;
    return false;
  }
  return true;
}

}  // namespace korvane::platform
