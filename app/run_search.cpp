#include "app/run_search.h"

#include "app/command_report.h"
#include "app/page_fetch.h"
#include "app/result_rows.h"
#include "app/site_grammar.h"
#include "app/status_texts.h"
#include "http/fetch_wininet.h"
#include "platform/net/system_fetchers.h"
#include "platform/text/literal.h"
#include "platform/text/text_ops.h"
#include "text/url_codec.h"

namespace quorrin {
namespace {

// The first result page over WinInet, as raw bytes, with how the fetch went.
struct SearchFetch {
    ByteSet body;
    FetchedPage outcome;  // text left empty: the page is decoded from `body`
};

SearchFetch fetchFirstPage(const CommandContext& context, const Text& address) {
    // Supplying both, even empty, keeps WinInet's own cookie store out of it
    // and sends the plain default header block.
    Text cookies;
    Text extraHeaders;
    Text headers;
    const std::unique_ptr<SystemWinInet> winInet = makeWinInet(context.stop);
    SearchFetch fetched;
    fetched.body = fetchWinInet(address, 0, {}, &cookies, nullptr, &extraHeaders, &headers, false,
                                nullptr, {}, *winInet);
    fetched.outcome.status = statusOfHeaders(headers);
    // WinInet says nothing of why no answer came; the user still learns
    // that none did.
    if (fetched.outcome.status.empty() && fetched.body.empty()) {
        fetched.outcome.status = literalText("网站没有回答");
    }
    fetched.outcome.answered = !fetched.body.empty() && isSuccessStatus(fetched.outcome.status);
    fetched.outcome.bodyEnd = winInet->bodyEnd();
    return fetched;
}

}  // namespace

void runSearch(CommandContext& context) {
    WindowRuntime& window = context.window;
    ProgramState& state = context.state;
    context.feedback.commandStarted(CommandKind::search);
    window.setControlVisible(Control::透明标签1, true);
    window.setControlText(Control::透明标签1, status::searching());
    context.feedback.pageStarted(1, 1);

    const SearchFetch fetched = fetchFirstPage(context, resultPageAddressForKeyword(context, 1));
    // The site sends UTF-8 with percent escapes in the mark-up: one pass
    // decodes both into code page 936.
    state.firstPageHtml = urlDecode(toText(fetched.body), true);
    site::extractColumns(state.firstPageHtml, state.titles, state.sharers, state.shareTimes);

    window.deleteAllRows();
    const int added = addMatchingRows(
        context, state.titles, state.sharers, state.shareTimes,
        [&window] { window.setControlText(Control::透明标签1, status::searchDone()); });
    // The label never stays on "searching" once the search is over.
    if (fetched.body.empty()) {
        window.setControlText(Control::透明标签1, status::searchFailed());
    } else if (added == 0) {
        window.setControlText(Control::透明标签1, status::searchDone());
    }
    reportPage(context, fetched.outcome, state.titles, 1);
    reportEnd(context, added, 1, state.titles.empty() ? 0 : 1);
}

}  // namespace quorrin
