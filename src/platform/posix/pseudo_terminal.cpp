/*
 * Opens a pseudo-terminal master, records its slave's device name, and lets the owner wait for the
 * slave's reader to switch to raw mode before writing. Each failure in Open closes the master
 * again, so master_ is -1 whenever Open returns false.
 */
#include "platform/posix/pseudo_terminal.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace korvane::platform {

bool PseudoTerminal::Open(std::string& error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    Close();
    return false;
  }
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    Close();
    return false;
  }
  devicePath_ = name;
  return true;
}

// Checks every 5 ms; raw here means only that canonical input and echo are both off. A zero
// timeout gives false at once.
bool PseudoTerminal::WaitUntilRaw(std::chrono::milliseconds timeout) {
  // The master reports the terminal settings of its slave.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    termios tio{};
    if (tcgetattr(master_, &tio) == 0 && !(tio.c_lflag & ICANON) && !(tio.c_lflag & ECHO))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool PseudoTerminal::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes no bytes counts as a failure too, so the loop cannot spin without
    // progress.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void PseudoTerminal::Close() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

}  // namespace korvane::platform
