/*
 * Blocks SIGINT and SIGTERM in the constructing thread and waits for them on a thread of its own,
 * which calls the handler when the first one arrives. The destructor wakes that thread with
 * SIGTERM, joins it and restores the old signal mask.
 */
#include "shell/cli/interrupts.hpp"

#include <pthread.h>

namespace korvane::cli {

InterruptWaiter::InterruptWaiter(std::function<void()> onInterrupt) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  waiter_ = std::thread([this, onInterrupt = std::move(onInterrupt)] {
    int signal = 0;
    sigwait(&signals_, &signal);
    // finished_ is set before the destructor's own wake-up signal, so that signal never counts as
    // an interrupt.
    if (finished_) return;
    interrupted_ = true;
    onInterrupt();
  });
}

InterruptWaiter::~InterruptWaiter() {
  finished_ = true;
  pthread_kill(waiter_.native_handle(), SIGTERM);  // wakes the waiting thread
  waiter_.join();
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace korvane::cli
