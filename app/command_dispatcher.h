#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>

#include "app/command_context.h"
#include "app/command_feedback.h"
#include "app/program_state.h"
#include "platform/text/text.h"
#include "platform/window/window_runtime.h"

namespace quorrin {

// A command's entry point, run on a worker thread.
using Command = std::function<void(CommandContext&)>;

// The click handlers of the main window's command buttons. A click starts a
// worker and returns at once; the worker runs the command bound to the
// button.
//
// Commands run one at a time, in the order of the clicks: a click while a
// command runs starts a worker that waits its turn. Dropping the click would
// lose what the user asked for (a "加载全部" right after "搜索" is the usual
// path); waiting keeps each command's own behaviour while the program state
// and the result list are never written by two at once.
//
// stopRunning() (the stop button, Esc) ends the running command, its fetch
// cancelled, and drops the clicks waiting their turn; clicks after it run as
// usual. requestStop() (the main window closing) does the same and starts
// nothing ever again. The destructor requests stop and then waits until
// every worker of this dispatcher has left, so it must not run on a thread
// those workers wait for.
class CommandDispatcher {
  public:
    // What the line of clicks looks like: whether a command runs, and how
    // many clicks wait behind it.
    struct Line {
        bool running = false;
        int waiting = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };
    using LineObserver = std::function<void(Line)>;

    CommandDispatcher(WindowRuntime& window, ProgramState& state, Text siteBase,
                      CommandFeedback& feedback = silentFeedback());
    CommandDispatcher(const CommandDispatcher&) = delete;
    CommandDispatcher& operator=(const CommandDispatcher&) = delete;
    ~CommandDispatcher();

    // Binds a button to its command; a later call replaces the binding.
    void registerCommand(Control button, Command command);
    [[nodiscard]] bool hasCommand(Control button) const;

    // Called each time the line changes, in the order of the changes, on the
    // thread that changed it and with the line locked: it must return
    // quickly and must not call back into the dispatcher.
    void setLineObserver(LineObserver observer);

    // The click handler. Answers whether a worker was started: not for a
    // button without a command, nor once stop has been requested.
    bool click(Control button);

    void stopRunning();
    void requestStop();
    // Requested once the program is closing.
    [[nodiscard]] std::stop_token stopToken() const { return closing_.get_token(); }

  private:
    // One click's place in the line. Given up exactly once: when its command
    // has run or been skipped, or, should the runtime drop the worker
    // without running it, when the routine holding it is destroyed. So the
    // line always moves on and the destructor never waits for a worker that
    // does not exist.
    class Turn {
      public:
        Turn(CommandDispatcher& dispatcher, std::uint64_t ticket)
            : dispatcher_(dispatcher), ticket_(ticket) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() { giveUp(); }
        [[nodiscard]] std::uint64_t ticket() const { return ticket_; }
        void giveUp();

      private:
        CommandDispatcher& dispatcher_;
        const std::uint64_t ticket_;
        bool given_ = false;
    };

    void runInTurn(Turn& turn, const Command& command);
    void finish(std::uint64_t ticket);
    void lineChanged();  // with mutex_ held

    WindowRuntime& window_;
    ProgramState& state_;
    const Text siteBase_;
    CommandFeedback& feedback_;
    std::map<Control, Command> commands_;
    std::stop_source closing_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;         // the ticket whose command may run
    std::uint64_t dropBefore_ = 0;      // tickets below it that have not run are dropped
    std::set<std::uint64_t> finished_;  // tickets given up out of order
    int inFlight_ = 0;
    std::stop_source* running_ = nullptr;  // the running command's stop, while it runs
    LineObserver observer_;
};

}  // namespace quorrin
