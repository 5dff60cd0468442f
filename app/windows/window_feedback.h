#pragma once

#include <utility>

#include "app/command_dispatcher.h"
#include "app/command_feedback.h"
#include "platform/window/queued_window_runtime.h"

namespace quorrin {

// The status bar as the feedback sees it: told, on the window thread, what
// the commands say and how the line of clicks stands.
class StatusSink {
  public:
    StatusSink() = default;
    StatusSink(const StatusSink&) = delete;
    StatusSink& operator=(const StatusSink&) = delete;

    virtual void commandStarted(CommandKind kind) = 0;
    virtual void pageStarted(int page, int pages) = 0;
    virtual void notice(const CommandNotice& notice) = 0;
    virtual void lineChanged(CommandDispatcher::Line line) = 0;

  protected:
    ~StatusSink() = default;
};

// Carries what a command tells the user, and the line of clicks, to the
// status bar: through the runtime's queue, so in order with the command's
// writes to the window and without waiting for it. Queued calls are dropped
// once the runtime begins closing, so the bar needs only to outlive that.
class WindowFeedback final : public CommandFeedback {
  public:
    explicit WindowFeedback(QueuedWindowRuntime& runtime) : runtime_(runtime) {}

    // The status bar it shows in; window thread, before any command runs.
    void attach(StatusSink& sink) { sink_ = &sink; }

    void commandStarted(CommandKind kind) override;
    void pageStarted(int page, int pages) override;
    void notice(const CommandNotice& notice) override;
    // The dispatcher's line observer.
    void lineChanged(CommandDispatcher::Line line);

  private:
    // Runs `show` on the status bar, on the window thread.
    template <typename Show>
    void toSink(Show show) {
        runtime_.post([this, show = std::move(show)] {
            if (sink_ != nullptr) {
                show(*sink_);
            }
        });
    }

    QueuedWindowRuntime& runtime_;
    StatusSink* sink_ = nullptr;  // window thread
};

}  // namespace quorrin
