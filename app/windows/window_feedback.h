#pragma once

#include <QPointer>

#include "app/command_feedback.h"
#include "app/windows/status_panel.h"
#include "platform/qt/qt_window_runtime.h"

namespace quorrin {

// Carries what a command tells the user to the status bar, in order with
// the command's writes to the window and without waiting for it.
class WindowFeedback final : public CommandFeedback {
  public:
    explicit WindowFeedback(QtWindowRuntime& runtime) : runtime_(runtime) {}

    // The status bar it shows in; window thread, before any command runs.
    void attach(StatusPanel& panel) { panel_ = &panel; }

    void commandStarted(CommandKind kind) override;
    void pageStarted(int page, int pages) override;
    void notice(const CommandNotice& notice) override;

  private:
    QtWindowRuntime& runtime_;
    QPointer<StatusPanel> panel_;
};

}  // namespace quorrin
