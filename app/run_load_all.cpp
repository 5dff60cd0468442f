/*
 * Walks every result page the last search announced and fetches each one for the current keyword.
 * It extracts each page's columns into the shared state, adds the matching rows to the cleared
 * list, and then reports the totals.
 */
#include "app/run_load_all.h"

#include "app/command_report.h"
#include "app/page_fetch.h"
#include "app/result_rows.h"
#include "app/site_grammar.h"
#include "app/status_texts.h"

#include <utility>

namespace quorrin {

void runLoadAll(CommandContext& context) {
    WindowRuntime& window = context.window;
    ProgramState& state = context.state;
    context.feedback.commandStarted(CommandKind::loadAll);
    window.setControlText(Control::透明标签1, status::loading());

    // The count always comes from the last search's first page, even when
    // the keyword has been changed since.
    state.pageCountText = site::pageCountText(state.firstPageHtml);
    window.deleteAllRows();
    const int pages = site::pageCount(state.pageCountText);
    // With no page count the loop never runs: the list stays empty and reportEnd is skipped below.
    if (pages <= 0) {
        context.feedback.notice(CommandNotice(NoticeKind::noPages));
    }

    int rows = 0;
    int pagesWithRows = 0;
    for (int page = 1; page <= pages && !context.stop.stop_requested(); ++page) {
        context.feedback.pageStarted(page, pages);
        FetchedPage fetched = fetchPage(context, resultPageAddressForKeyword(context, page));
        state.loadPageHtml = std::move(fetched.text);
        site::extractColumns(state.loadPageHtml, state.titles, state.sharers, state.shareTimes);
        reportPage(context, fetched, state.titles, page);
        rows += addMatchingRows(context, state.titles, state.sharers, state.shareTimes);
        // A page counts as having rows when titles were extracted, whether or not any matched;
        // reportEnd uses this count for noMatch.
        pagesWithRows += state.titles.empty() ? 0 : 1;
    }
    window.setControlText(Control::透明标签1, status::loadDone());
    if (pages > 0) {
        reportEnd(context, rows, pages, pagesWithRows);
    }
}

}  // namespace quorrin
