#pragma once

#include <signal.h>

#include <stop_token>
#include <thread>

#include "platform/posix/unique_fd.h"

namespace quorrin::terminal {

// Turns Ctrl-C into a stop request for the running command. SIGINT is
// blocked in the calling thread and so in every thread started after it,
// and one thread of this watch reads it from a signalfd: no code runs in a
// signal handler. A second Ctrl-C, for a stop that hangs, ends the program
// at once with the same status.
//
// Create it first in main(), before any other thread exists: a thread
// started earlier would keep SIGINT unblocked and die of it.
class InterruptWatch {
  public:
    InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    ~InterruptWatch();

    [[nodiscard]] std::stop_token stopToken() const { return stop_.get_token(); }

  private:
    void watch();

    sigset_t previousMask_{};
    UniqueFd signals_;
    UniqueFd wake_;  // written once when the watch is to end
    std::stop_source stop_;
    std::thread thread_;
};

}  // namespace quorrin::terminal
