/*
 * Blocks SIGINT in the constructing thread, receives it on a watch thread through a signalfd and
 * turns it into a stop request; an eventfd lets the destructor end that thread. The thread starts
 * only after both descriptors and the saved mask are set, and the destructor restores the mask
 * only after the thread has ended.
 */
#include "app/terminal/interrupt_watch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "app/terminal/exit_status.h"

namespace quorrin::terminal {

InterruptWatch::InterruptWatch() {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previousMask_);
    signals_ = UniqueFd(signalfd(-1, &interrupt, SFD_CLOEXEC));
    wake_ = UniqueFd(eventfd(0, EFD_CLOEXEC));
    thread_ = std::thread([this] { watch(); });
}

InterruptWatch::~InterruptWatch() {
    const std::uint64_t one = 1;
    if (write(wake_.get(), &one, sizeof one) < 0) {
        // Nothing else can wake the watch; it cannot be joined then.
        thread_.detach();
    } else {
        thread_.join();
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void InterruptWatch::watch() {
    std::array<pollfd, 2> waits{{{signals_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}}};
    for (;;) {
        // Waits without a timeout; an interrupted poll is retried, and any other poll error ends
        // the watch.
        if (poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The wake descriptor is checked first, so once the destructor asks the watch to end, a
        // pending Ctrl-C is no longer acted on.
        if ((waits[1].revents & POLLIN) != 0) {
            return;
        }
        if ((waits[0].revents & POLLIN) != 0) {
            signalfd_siginfo info{};
            if (read(signals_.get(), &info, sizeof info) != sizeof info) {
                continue;
            }
            if (stop_.stop_requested()) {
                // _Exit ends the program at once without running destructors or atexit handlers,
                // so a stuck command cannot delay it.
                std::_Exit(exit_status::kInterrupted);
            }
            stop_.request_stop();
        }
    }
}

}  // namespace quorrin::terminal
