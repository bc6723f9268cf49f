/*
 * Serial port on a tty: a port name is resolved to a device through port map files or the COMn
 * convention, the device is opened and claimed exclusively, line settings are mapped to and from
 * termios, and reads are timed with poll. Open must succeed before the settings or Read are used;
 * Close gives the claim back and also runs from the destructor. When open fails, AccessOf and
 * DeviceOpenFailure turn the error and the device's owner group into advice for the operator.
 */
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

#include "platform/common/log.hpp"
#include "platform/posix/posix_serial_port.hpp"

namespace korvane::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Reads errno when called, so it must come straight after the failing call.
std::string Reason(const char* what) {
  return std::string(what) + ": " + ErrnoText(errno);
}

// Strips spaces, tabs and carriage returns from both ends, so " COM3 \r" gives "COM3"; an
// all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Port names are case-blind, as the system's own are: "com3" is COM3.
bool SamePortName(std::string_view a, std::string_view b) {
  // With both ranges given, std::equal returns false when the lengths differ.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Blanks around the name and the device ("COM3 = /dev/ttyUSB0") are the
// writer's layout, not part of either.
std::optional<std::filesystem::path> FromPortMap(const std::filesystem::path& map,
                                                 const std::string& name) {
  // A missing file reads as empty. The first line whose trimmed left side matches wins; lines
  // without '=' are skipped, and a matching line with a blank device is passed over, so a later
  // line can still match.
  std::ifstream in(map);
  for (std::string line; std::getline(in, line);) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos ||
        !SamePortName(TrimBlanks(std::string_view(line).substr(0, equals)), name)) {
      continue;
    }
    const std::string_view device = TrimBlanks(std::string_view(line).substr(equals + 1));
    if (!device.empty()) return std::filesystem::path(device);
  }
  return std::nullopt;
}

// $XDG_CONFIG_HOME, else ~/.config. A relative XDG_CONFIG_HOME is not
// valid and is ignored, as the XDG base directory rules ask.
std::optional<std::filesystem::path> UserConfigFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
    return std::filesystem::path(config);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home)
    return std::filesystem::path(home) / ".config";
  return std::nullopt;
}

// Only the eight listed rates map; any other gives B0, which SetLineSettings refuses.
speed_t SpeedOf(std::uint32_t baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      return B0;
  }
}

// The inverse of SpeedOf over the same eight rates; any other speed, B0 included, gives 0.
std::uint32_t BaudOf(speed_t speed) {
  for (std::uint32_t baud : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u}) {
    if (SpeedOf(baud) == speed) return baud;
  }
  return 0;
}

// SetLineSettings uses this to retry with 8 data bits when a pseudo-terminal refuses the first
// settings.
bool IsPseudoTerminal(int fd) {
  struct stat status {};
  // Unix98 pseudo-terminal slaves have the majors 136 to 143.
  return fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && major(status.st_rdev) >= 136 &&
         major(status.st_rdev) <= 143;
}

}  // namespace

// A name containing '/' is taken as a path as it stands. Otherwise a non-empty KORVANE_PORT_MAP is
// the only map; without it, the user's map is read before /etc/korvane/ports, so the user's entry
// wins. Failing a map entry, COM1 to COM256 give /dev/ttyS0 to /dev/ttyS255: COM3 gives
// /dev/ttyS2.
std::optional<std::filesystem::path> ResolvePortName(const std::string& name) {
  if (name.find('/') != std::string::npos) return std::filesystem::path(name);
  std::vector<std::filesystem::path> maps;
  if (const char* map = std::getenv("KORVANE_PORT_MAP"); map != nullptr && *map) {
    maps.emplace_back(map);
  } else {
    if (const auto config = UserConfigFolder()) maps.push_back(*config / "korvane" / "ports");
    maps.emplace_back("/etc/korvane/ports");
  }
  for (const auto& map : maps) {
    if (auto device = FromPortMap(map, name)) return device;
  }
  // size > 3 keeps a bare "COM" out; any character after the number leaves *end not at the
  // terminator, so "COM3x" gets no device.
  if (name.size() > 3 && SamePortName(std::string_view(name).substr(0, 3), "COM")) {
    char* end = nullptr;
    const long number = std::strtol(name.c_str() + 3, &end, 10);
    if (*end == '\0' && number >= 1 && number <= 256) {
      return std::filesystem::path("/dev/ttyS" + std::to_string(number - 1));
    }
  }
  return std::nullopt;
}

// groupMayUse needs both the group read and write bits; inGroup checks the effective gid and the
// supplementary groups; listedInGroup checks the user's primary gid and the group's member list.
// Gives nullopt when the device cannot be stat'ed.
std::optional<DeviceAccess> AccessOf(const std::filesystem::path& device) {
  struct stat status {};
  if (::stat(device.c_str(), &status) != 0) return std::nullopt;
  DeviceAccess access;
  access.groupMayUse = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  access.inGroup = getegid() == status.st_gid;
  // The first getgroups call gives the count; a negative result is clamped to 0, and a failed
  // second call returns -1, so the loop does not run.
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  const int count = getgroups(static_cast<int>(groups.size()), groups.data());
  for (int i = 0; i < count; ++i)
    access.inGroup = access.inGroup || groups[static_cast<size_t>(i)] == status.st_gid;
  const passwd* user = getpwuid(geteuid());
  access.user = user != nullptr ? user->pw_name : std::to_string(geteuid());
  access.listedInGroup = user != nullptr && user->pw_gid == status.st_gid;
  // getgrgid's result lives until the next call of the group database.
  if (const group* owner = getgrgid(status.st_gid); owner != nullptr) {
    access.group = owner->gr_name;
    for (char** member = owner->gr_mem; *member != nullptr; ++member)
      access.listedInGroup = access.listedInGroup || access.user == *member;
  } else {
    access.group = std::to_string(status.st_gid);
  }
  return access;
}

// Errors other than EACCES get no group advice (EBUSY only a note). For EACCES, the first case
// that holds decides: the group lacks read-write rights, the process is already in the group, the
// user is listed but this login predates it, or the user must be added.
std::string DeviceOpenFailure(const std::filesystem::path& device, int error,
                              const std::optional<DeviceAccess>& access) {
  std::string text = "cannot open " + device.string() + ": " + ErrnoText(error);
  if (error == EBUSY) text += "; another program holds it";
  if (error != EACCES) return text;
  if (!access) {
    return text + "; the user must be in the group that owns the device, usually dialout";
  }
  text += "; " + device.string() + " belongs to the group " + access->group;
  if (!access->groupMayUse) {
    text += ", which its permissions do not let read and write it";
  } else if (access->inGroup) {
    text += ", which user " + access->user + " is in, but the device's permissions refuse it";
  } else if (access->listedInGroup) {
    text += ", which user " + access->user +
            " was added to after this login began: log out and in again";
  } else {
    text += ", and user " + access->user + " is not in it: sudo usermod -aG " + access->group +
            " " + access->user + ", then log in again";
  }
  return text;
}

PosixSerialPort::~PosixSerialPort() {
  std::string ignored;
  Close(ignored);
}

// Refuses a second Open; on each failure fd_ is left at -1.
bool PosixSerialPort::Open(const std::string& name, std::string& error) {
  if (IsOpen()) {
    error = "the port is already open";
    return false;
  }
  if (name.empty()) {
    error = "no port name is set";
    return false;
  }
  const auto device = ResolvePortName(name);
  if (!device) {
    error = "no device for the port name " + name;
    return false;
  }
  // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK stays set, so
  // Read waits with poll and treats EAGAIN as no bytes yet.
  fd_ = ::open(device->c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    // errno is saved before AccessOf, whose stat and database calls may change it.
    const int openError = errno;
    error = DeviceOpenFailure(*device, openError, AccessOf(*device));
    return false;
  }
  // A file or a device of another kind opens as well; without this, the
  // operator was told "cannot read the line settings", naming no file.
  if (!isatty(fd_)) {
    // isatty sets errno when it returns 0, so the message carries the system's reason.
    error = device->string() + " is no serial port: " + ErrnoText(errno);
    ::close(std::exchange(fd_, -1));
    return false;
  }
  // No other program may open it while we hold it, as on Windows.
  ioctl(fd_, TIOCEXCL);
  return true;
}

// Only the input speed is read, and a rate outside the eight known gives 0. A size other than CS5
// to CS7 reads as 8; stopBits is nonzero for two stop bits and 0 for one, as SetLineSettings takes
// them.
bool PosixSerialPort::GetLineSettings(LineSettings& settings, std::string& error) const {
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) {
    error = Reason("cannot read the line settings");
    return false;
  }
  settings.baudRate = BaudOf(cfgetispeed(&tio));
  switch (tio.c_cflag & CSIZE) {
    case CS5:
      settings.byteSize = 5;
      break;
    case CS6:
      settings.byteSize = 6;
      break;
    case CS7:
      settings.byteSize = 7;
      break;
    default:
      settings.byteSize = 8;
      break;
  }
  settings.parity = !(tio.c_cflag & PARENB)  ? Parity::kNone
                    : (tio.c_cflag & PARODD) ? Parity::kOdd
                                             : Parity::kEven;
  settings.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 0;
  return true;
}

bool PosixSerialPort::SetLineSettings(const LineSettings& settings, std::string& error) {
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) {
    error = Reason("cannot read the line settings");
    return false;
  }
  const speed_t speed = SpeedOf(settings.baudRate);
  // Checked before anything changes: 115200 with 8 bits passes, 14400 or 9 bits do not.
  if (speed == B0 || settings.byteSize < 5 || settings.byteSize > 8) {
    error = "line settings this port cannot take";
    return false;
  }
  // cfmakeraw turns off echo, canonical mode and byte translation; the next step replaces size,
  // parity, stop bits and hardware flow control and keeps the rest of c_cflag, with the receiver
  // on and modem control lines ignored.
  cfmakeraw(&tio);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS)) |
                kSizes[settings.byteSize - 5] | CREAD | CLOCAL;
  if (settings.parity != Parity::kNone) tio.c_cflag |= PARENB;
  if (settings.parity == Parity::kOdd) tio.c_cflag |= PARODD;
  if (settings.stopBits != 0) tio.c_cflag |= CSTOPB;
  // With VMIN and VTIME at 0, read returns at once with what is there; all timing is left to poll
  // in Read.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  // On failure the settings are tried once more; for a pseudo-terminal they are first reduced to 8
  // data bits with no parity and one stop bit.
  if (tcsetattr(fd_, TCSANOW, &tio) == 0) return true;
  if (IsPseudoTerminal(fd_)) {
    // A pseudo-terminal has no line: it always carries 8-bit bytes, and
    // once reopened the kernel refuses other data bits or parity.
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | PARODD | CSTOPB)) | CS8;
  }
  if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
    error = Reason("cannot write the line settings");
    return false;
  }
  return true;
}

// received is reset first, so it counts only this call's bytes, even on failure.
bool PosixSerialPort::Read(void* buffer, size_t count, size_t& received, std::string& error) {
  received = 0;
  if (!IsOpen()) {
    error = "the port is not open";
    return false;
  }
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  const auto start = Clock::now();
  // A multiplier and constant both 0 mean no total deadline. Example: multiplier 2, constant 100
  // and count 50 put the deadline 200 ms after start.
  const bool hasTotal = timeouts_.multiplier != 0 || timeouts_.constant != 0;
  const auto deadline =
      start + std::chrono::milliseconds(timeouts_.multiplier * count + timeouts_.constant);
  while (received < count) {
    // Wait for the total deadline, or for the interval once bytes flow.
    auto until = hasTotal ? deadline : Clock::time_point::max();
    // Once bytes have arrived, the interval restarts on each pass and can only shorten the wait.
    if (received > 0 && timeouts_.interval != 0) {
      until = std::min(until, Clock::now() + std::chrono::milliseconds(timeouts_.interval));
    }
    // -1 makes poll wait without end: no total deadline and no interval running yet.
    int waitMs = -1;
    if (until != Clock::time_point::max()) {
      // Rounded up, so that a wait under 1 ms is not cut to 0 ms.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) break;
      waitMs = static_cast<int>(left);
    }
    pollfd pfd{fd_, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, waitMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      error = Reason("cannot wait for the port");
      return false;
    }
    if (ready == 0) break;  // a time-out: return what arrived
    // Asks only for what is still missing, so received never exceeds count.
    const ssize_t n = ::read(fd_, bytes + received, count - received);
    if (n > 0) {
      received += static_cast<size_t>(n);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // End of file or an error: the device is gone (a hung-up line).
      error = n == 0 ? "the device hung up" : Reason("cannot read the port");
      return false;
    }
  }
  // A full buffer and a time-out both succeed; the caller compares received with count.
  return true;
}

bool PosixSerialPort::Close(std::string& error) {
  // Closing a closed port succeeds, so the destructor does nothing after an explicit Close.
  if (!IsOpen()) return true;
  const int fd = fd_;
  // fd_ is cleared before close, so the port counts as closed even when close reports an error.
  fd_ = -1;
  // The exclusive claim outlives the descriptor on some terminals (a
  // pseudo-terminal stays claimed while its master is open): give it back.
  ioctl(fd, TIOCNXCL);
  if (::close(fd) != 0) {
    error = Reason("cannot close the port");
    return false;
  }
  return true;
}

std::unique_ptr<SerialPort> CreateSerialPort() {
  return std::make_unique<PosixSerialPort>();
}

}  // namespace korvane::platform
