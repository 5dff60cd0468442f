#include "app/windows/window_feedback.h"

namespace quorrin {

void WindowFeedback::commandStarted(CommandKind kind) {
    toPanel([kind](StatusPanel& panel) { panel.commandStarted(kind); });
}

void WindowFeedback::pageStarted(int page, int pages) {
    toPanel([page, pages](StatusPanel& panel) { panel.pageStarted(page, pages); });
}

void WindowFeedback::notice(const CommandNotice& notice) {
    toPanel([notice](StatusPanel& panel) { panel.notice(notice); });
}

void WindowFeedback::lineChanged(CommandDispatcher::Line line) {
    toPanel([line](StatusPanel& panel) { panel.lineChanged(line); });
}

}  // namespace quorrin
