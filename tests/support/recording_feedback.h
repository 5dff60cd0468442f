#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "app/command_feedback.h"

namespace quorrin::testing {

// Feedback that keeps what a command said, in order. Thread-safe.
class RecordingFeedback final : public CommandFeedback {
  public:
    void commandStarted(CommandKind kind) override;
    void pageStarted(int page, int pages) override;
    void notice(const CommandNotice& notice) override;

    [[nodiscard]] std::vector<CommandNotice> notices() const;
    [[nodiscard]] std::vector<NoticeKind> kinds() const;
    // "page 2/5" for each page started, in order.
    [[nodiscard]] std::vector<std::string> pages() const;
    [[nodiscard]] std::vector<CommandKind> started() const;

  private:
    mutable std::mutex mutex_;
    std::vector<CommandNotice> notices_;
    std::vector<std::string> pages_;
    std::vector<CommandKind> started_;
};

}  // namespace quorrin::testing
