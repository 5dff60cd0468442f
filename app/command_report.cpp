/*
 * Turns fetch outcomes and command totals into feedback notices, and stays silent about fetches
 * once stop has been requested.
 */
#include "app/command_report.h"

namespace quorrin {

std::optional<NoticeKind> reportFetch(CommandContext& context, const FetchedPage& fetched, int page,
                                      NoticeKind kind) {
    if (context.stop.stop_requested()) {
        return std::nullopt;
    }
    const std::optional<CommandNotice> problem = fetchProblem(fetched, page, kind);
    if (!problem) {
        return std::nullopt;
    }
    context.feedback.notice(*problem);
    return problem->kind;
}

void reportPage(CommandContext& context, const FetchedPage& fetched, const TextArray& titles,
                int page) {
    // reportFetch answers empty both for a whole page and after stop, so the stop check is
    // repeated here. A failed fetch is told once, not again as a page without rows.
    if (!reportFetch(context, fetched, page) && titles.empty() && !context.stop.stop_requested()) {
        context.feedback.notice(CommandNotice(NoticeKind::pageWithoutRows, page));
    }
}

void reportEnd(CommandContext& context, int rows, int pages, int pagesWithRows) {
    if (context.stop.stop_requested()) {
        context.feedback.notice(CommandNotice(NoticeKind::stopped));
        return;
    }
    // Pages that held no rows at all were already told per page, so noMatch is added only when
    // some page had rows but none matched.
    if (rows == 0 && pagesWithRows > 0) {
        context.feedback.notice(CommandNotice(NoticeKind::noMatch));
    }
    CommandNotice finished(NoticeKind::finished);
    finished.rows = rows;
    finished.pages = pages;
    context.feedback.notice(finished);
}

}  // namespace quorrin
