/*
 * Runs button commands on workers one at a time in click order, through a ticket line kept under
 * one mutex. click takes the next ticket and starts a worker. runInTurn waits on changed_ until
 * its ticket is served or dropped, runs the command with its own stop source published in
 * running_, then gives up the turn. stopRunning raises dropBefore_ so waiting tickets are skipped,
 * and the destructor waits for inFlight_ to reach zero.
 */
#include "app/command_dispatcher.h"

#include <memory>
#include <utility>

namespace quorrin {

CommandDispatcher::CommandDispatcher(WindowRuntime& window, ProgramState& state, Text siteBase,
                                     CommandFeedback& feedback)
    : window_(window), state_(state), siteBase_(std::move(siteBase)), feedback_(feedback) {}

CommandDispatcher::~CommandDispatcher() {
    requestStop();
    std::unique_lock lock(mutex_);
    // requestStop raised dropBefore_ and woke every waiter. Each worker then gives up its turn and
    // lowers inFlight_, so this wait ends when the last one has left.
    changed_.wait(lock, [this] { return inFlight_ == 0; });
}

void CommandDispatcher::registerCommand(Control button, Command command) {
    commands_[button] = std::move(command);
}

bool CommandDispatcher::hasCommand(Control button) const {
    return commands_.contains(button);
}

void CommandDispatcher::setLineObserver(LineObserver observer) {
    const std::scoped_lock lock(mutex_);
    observer_ = std::move(observer);
}

bool CommandDispatcher::click(Control button) {
    const auto found = commands_.find(button);
    // Once closing is requested no new worker starts, so a late click cannot keep the destructor's
    // wait going.
    if (found == commands_.end() || closing_.stop_requested()) {
        return false;
    }
    std::uint64_t ticket = 0;
    {
        const std::scoped_lock lock(mutex_);
        ticket = nextTicket_++;
        ++inFlight_;
        lineChanged();
    }
    // The command is copied so that a later registerCommand cannot change a
    // worker that has already started.
    auto turn = std::make_shared<Turn>(*this, ticket);
    window_.startWorker([this, turn, command = found->second] { runInTurn(*turn, command); });
    return true;
}

void CommandDispatcher::stopRunning() {
    const std::scoped_lock lock(mutex_);
    // Every ticket handed out so far is now below dropBefore_ and gets skipped; tickets taken
    // after this call run as usual.
    dropBefore_ = nextTicket_;
    if (running_ != nullptr) {
        running_->request_stop();
    }
    changed_.notify_all();
}

void CommandDispatcher::requestStop() {
    closing_.request_stop();
    stopRunning();
}

void CommandDispatcher::runInTurn(Turn& turn, const Command& command) {
    std::stop_source stop;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock,
                      [&] { return serving_ == turn.ticket() || turn.ticket() < dropBefore_; });
        if (turn.ticket() < dropBefore_) {
            lock.unlock();
            turn.giveUp();
            return;
        }
        running_ = &stop;
        lineChanged();
    }
    CommandContext context{window_, state_, siteBase_, stop.get_token(), feedback_};
    command(context);
    {
        const std::scoped_lock lock(mutex_);
        running_ = nullptr;
    }
    turn.giveUp();
}

void CommandDispatcher::Turn::giveUp() {
    if (!given_) {
        given_ = true;
        dispatcher_.finish(ticket_);
    }
}

void CommandDispatcher::finish(std::uint64_t ticket) {
    const std::scoped_lock lock(mutex_);
    finished_.insert(ticket);
    // Example: serving_ is 3 and tickets 4 and 5 have already finished. Finishing 3 erases 3, 4
    // and 5 in turn and leaves serving_ at 6.
    while (finished_.erase(serving_) > 0) {
        ++serving_;
    }
    --inFlight_;
    lineChanged();
    changed_.notify_all();
}

void CommandDispatcher::lineChanged() {
    if (observer_) {
        const bool running = running_ != nullptr;
        // The running command is not counted as waiting: two in flight with one running reports
        // one waiting.
        observer_(Line{running, inFlight_ - (running ? 1 : 0)});
    }
}

}  // namespace quorrin
