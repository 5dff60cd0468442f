#pragma once

#include <QPointer>
#include <utility>

#include "app/command_dispatcher.h"
#include "app/command_feedback.h"
#include "app/windows/status_panel.h"
#include "platform/window/qt/qt_window_runtime.h"

namespace quorrin {

// Carries what a command tells the user, and the line of clicks, to the
// status bar: through the runtime's queue, so in order with the command's
// writes to the window and without waiting for it.
class WindowFeedback final : public CommandFeedback {
  public:
    explicit WindowFeedback(QtWindowRuntime& runtime) : runtime_(runtime) {}

    // The status bar it shows in; window thread, before any command runs.
    void attach(StatusPanel& panel) { panel_ = &panel; }

    void commandStarted(CommandKind kind) override;
    void pageStarted(int page, int pages) override;
    void notice(const CommandNotice& notice) override;
    // The dispatcher's line observer.
    void lineChanged(CommandDispatcher::Line line);

  private:
    // Runs `show` on the status bar, on the window thread, unless the bar
    // is gone by then.
    template <typename Show>
    void toPanel(Show show) {
        runtime_.post([panel = panel_, show = std::move(show)] {
            if (panel) {
                show(*panel);
            }
        });
    }

    QtWindowRuntime& runtime_;
    QPointer<StatusPanel> panel_;
};

}  // namespace quorrin
