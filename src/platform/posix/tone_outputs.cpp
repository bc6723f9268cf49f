/*
 * Opens the tone outputs: the PC speaker is the first evdev event device, in sorted path order,
 * that opens for writing and reports the SND_TONE capability, and the terminal bell is a terminal
 * descriptor. The speaker is driven by writing EV_SND/SND_TONE events and is silenced by Stop and
 * on destruction, so a started tone lasts until then whatever the duration. The bell writes one
 * BEL character and ignores frequency and duration.
 */
#include "platform/posix/tone_outputs.hpp"

#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/common/log.hpp"

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

// An input device with the SND_TONE capability: the kernel sounds the
// frequency written to it until a 0 is written.
class PcSpeaker : public ToneOutput {
 public:
  PcSpeaker(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
  // Silences the speaker before closing, so a tone never started or stopped through Stop does not
  // keep sounding.
  ~PcSpeaker() override {
    Send(0);
    ::close(fd_);
  }
  PcSpeaker(const PcSpeaker&) = delete;
  PcSpeaker& operator=(const PcSpeaker&) = delete;

  std::string Name() const override { return "the PC speaker " + path_.string(); }
  bool Start(int frequency, int /*durationMs*/) override { return Send(frequency); }
  void Stop() override { Send(0); }

 private:
  bool Send(int frequency) {
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = frequency;
    if (::write(fd_, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) return true;
    // failed_ limits logging to the first failed write; later failures only return false.
    if (!failed_) Log(LogLevel::kWarning, "cannot sound " + Name() + ": " + ErrnoText(errno));
    failed_ = true;
    return false;
  }

  int fd_;
  fs::path path_;
  bool failed_ = false;
};

class TerminalBell : public ToneOutput {
 public:
  // The descriptor is borrowed: the bell never closes it.
  explicit TerminalBell(int fd) : fd_(fd) {}
  std::string Name() const override { return "the terminal bell"; }
  bool Start(int /*frequency*/, int /*durationMs*/) override { return ::write(fd_, "\a", 1) == 1; }
  void Stop() override {}

 private:
  int fd_;
};

// Asks the kernel for the EV_SND capability bitmap; bits rounds SND_MAX + 1 bits up to whole
// unsigned longs, and SND_TONE's bit is taken from word SND_TONE / kBitsPerWord at position
// SND_TONE % kBitsPerWord.
bool SoundsTones(int fd) {
  unsigned long bits[(SND_MAX + 1 + 8 * sizeof(unsigned long) - 1) / (8 * sizeof(unsigned long))] =
      {};
  if (::ioctl(fd, EVIOCGBIT(EV_SND, sizeof bits), bits) < 0) return false;
  constexpr size_t kBitsPerWord = 8 * sizeof(unsigned long);
  return (bits[SND_TONE / kBitsPerWord] >> (SND_TONE % kBitsPerWord)) & 1;
}

}  // namespace

std::unique_ptr<ToneOutput> OpenPcSpeaker(const fs::path& devInput, std::string& why) {
  std::vector<fs::path> devices;
  std::error_code error;
  // A directory error ends the scan quietly; the event devices listed before it are still tried.
  for (fs::directory_iterator it(devInput, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with("event")) devices.push_back(it->path());
  }
  // Sorting gives a stable order; it is lexical, so event10 comes before event2.
  std::sort(devices.begin(), devices.end());
  // why ends as the last open failure, or this default when no open failed, including when no
  // device sounds tones.
  why = "no PC speaker under " + devInput.string();
  for (const fs::path& device : devices) {
    // Write-only, which is all a tone needs; a device this user may not
    // write is most likely the speaker of a machine that keeps it for root.
    const int fd = ::open(device.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      why = "cannot open " + device.string() + ": " + ErrnoText(errno);
      continue;
    }
    if (SoundsTones(fd)) return std::make_unique<PcSpeaker>(fd, device);
    ::close(fd);
  }
  return nullptr;
}

std::unique_ptr<ToneOutput> OpenTerminalBell(int fd) {
  // A negative descriptor or one that is not a terminal gives no bell.
  if (fd < 0 || !::isatty(fd)) return nullptr;
  return std::make_unique<TerminalBell>(fd);
}

}  // namespace korvane::platform
