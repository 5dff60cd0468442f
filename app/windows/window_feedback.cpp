/*
 * Forwards each feedback call to the status bar by posting a lambda through toSink, so the sink
 * method runs later on the window thread with copied arguments.
 */
#include "app/windows/window_feedback.h"

namespace quorrin {

void WindowFeedback::commandStarted(CommandKind kind) {
    toSink([kind](StatusSink& sink) { sink.commandStarted(kind); });
}

void WindowFeedback::pageStarted(int page, int pages) {
    toSink([page, pages](StatusSink& sink) { sink.pageStarted(page, pages); });
}

void WindowFeedback::notice(const CommandNotice& notice) {
    // Captures the notice by value, since the posted call runs after this method has returned.
    toSink([notice](StatusSink& sink) { sink.notice(notice); });
}

void WindowFeedback::lineChanged(CommandDispatcher::Line line) {
    toSink([line](StatusSink& sink) { sink.lineChanged(line); });
}

}  // namespace quorrin
