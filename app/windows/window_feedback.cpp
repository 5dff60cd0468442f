#include "app/windows/window_feedback.h"

namespace quorrin {

void WindowFeedback::commandStarted(CommandKind kind) {
    runtime_.post([panel = panel_, kind] {
        if (panel) {
            panel->commandStarted(kind);
        }
    });
}

void WindowFeedback::pageStarted(int page, int pages) {
    runtime_.post([panel = panel_, page, pages] {
        if (panel) {
            panel->pageStarted(page, pages);
        }
    });
}

void WindowFeedback::notice(const CommandNotice& notice) {
    runtime_.post([panel = panel_, notice] {
        if (panel) {
            panel->notice(notice);
        }
    });
}

}  // namespace quorrin
