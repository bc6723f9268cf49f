// Tones for the status display. A beep holds its caller for its duration,
// so that a pattern of beeps keeps its rhythm, and never longer: the tone
// plays on a thread of its own, and an output that is slow or hangs (an X
// server that does not answer) cannot hold up the user-interface thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::platform {

// Where tones can sound: a backend of the machine, or a fake in tests.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // What it is, for the log ("the PC speaker /dev/input/event2").
  virtual std::string Name() const = 0;
  // Starts a tone of `frequency` Hz meant to last `durationMs`; false when
  // nothing sounds. Called from the beeper's thread only.
  virtual bool Start(int frequency, int durationMs) = 0;
  // Ends the tone that Start began, once its time is up.
  virtual void Stop() = 0;
};

struct ToneOutputOptions {
  std::string display;                            // the X display; empty: none
  std::filesystem::path devInput = "/dev/input";  // where an evdev PC speaker is looked for
  int terminal = 2;                               // rung when it is a terminal
};
ToneOutputOptions ToneOutputOptionsFromEnvironment();

// The best output the machine has for `options`: the PC speaker when this
// user may sound it (a real tone of the frequency), else the X server's
// bell with the tone's pitch and duration, else the terminal's bell; null
// when nothing can sound. What was chosen, and why a better one was not,
// goes to the log.
std::unique_ptr<ToneOutput> OpenToneOutput(const ToneOutputOptions& options);

class Beeper {
 public:
  // A null output makes every beep return at once.
  explicit Beeper(std::unique_ptr<ToneOutput> output);
  // Waits until the tones asked for have been played.
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // A tone of `frequency` Hz (37 to 32767) for `durationMs`; returns after
  // the duration. Anything out of range sounds nothing and returns at once.
  void Beep(int frequency, int durationMs);

 private:
  struct Tone {
    int frequency;
    std::chrono::steady_clock::time_point end;
  };
  void Play();

  const std::unique_ptr<ToneOutput> output_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Tone> waiting_;
  bool stopping_ = false;
  bool overrunTold_ = false;
  std::thread player_;
};

// The process's beeper, on the output OpenToneOutput chose at the first
// beep for the process's environment.
void Beep(int frequency, int durationMs);

}  // namespace korvane::platform
