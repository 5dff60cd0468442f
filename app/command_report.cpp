#include "app/command_report.h"

namespace quorrin {

void reportPage(CommandContext& context, const FetchedPage& fetched, const TextArray& titles,
                int page) {
    // A fetch the user cancelled is no failure of the site.
    if (context.stop.stop_requested()) {
        return;
    }
    if (const std::optional<CommandNotice> problem = fetchProblem(fetched, page)) {
        context.feedback.notice(*problem);
    } else if (titles.empty()) {
        context.feedback.notice(CommandNotice(NoticeKind::pageWithoutRows, page));
    }
}

void reportEnd(CommandContext& context, int rows, int pages, int pagesWithRows) {
    if (context.stop.stop_requested()) {
        context.feedback.notice(CommandNotice(NoticeKind::stopped));
        return;
    }
    if (rows == 0 && pagesWithRows > 0) {
        context.feedback.notice(CommandNotice(NoticeKind::noMatch));
    }
    CommandNotice finished(NoticeKind::finished);
    finished.rows = rows;
    finished.pages = pages;
    context.feedback.notice(finished);
}

}  // namespace quorrin
