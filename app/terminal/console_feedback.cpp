#include "app/terminal/console_feedback.h"

#include "app/notice_texts.h"

namespace quorrin::terminal {

void ConsoleFeedback::commandStarted(CommandKind /*kind*/) {
    // The status text each command writes first says it already.
}

void ConsoleFeedback::pageStarted(int page, int pages) {
    window_.setCurrentPage(page);
    report_.progress(page, pages, static_cast<int>(window_.rows().size()));
}

void ConsoleFeedback::notice(const CommandNotice& notice) {
    notices_.push_back(notice);
    report_.line(noticeText(notice));
}

}  // namespace quorrin::terminal
