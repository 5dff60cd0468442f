#pragma once

#include <vector>

#include "app/command_feedback.h"
#include "app/terminal/console_report.h"
#include "app/terminal/console_window_runtime.h"

namespace quorrin::terminal {

// The commands' feedback in a terminal: each notice becomes a line on the
// report and is kept for the exit status; the page a command starts on
// numbers the rows it lists next and moves the progress line.
class ConsoleFeedback final : public CommandFeedback {
  public:
    ConsoleFeedback(ConsoleWindowRuntime& window, ConsoleReport& report)
        : window_(window), report_(report) {}

    void commandStarted(CommandKind kind) override;
    void pageStarted(int page, int pages) override;
    void notice(const CommandNotice& notice) override;

    [[nodiscard]] const std::vector<CommandNotice>& notices() const { return notices_; }

  private:
    ConsoleWindowRuntime& window_;
    ConsoleReport& report_;
    std::vector<CommandNotice> notices_;
};

}  // namespace quorrin::terminal
