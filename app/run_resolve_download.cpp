#include "app/run_resolve_download.h"

#include <optional>
#include <utility>

#include "app/command_report.h"
#include "app/page_fetch.h"
#include "app/result_rows.h"
#include "app/site_grammar.h"
#include "app/status_texts.h"
#include "platform/net/web_address.h"
#include "platform/text/text_ops.h"

namespace quorrin {
namespace {

// The title of the selected row, read anew each time: the user may change
// the selection while the command runs. Empty when nothing is selected.
Text selectedTitle(WindowRuntime& window) {
    const int row = window.selectedRow();
    return row < 0 ? Text() : window.cellText(row, 0);
}

// The result pages to walk: those the last load-all counted, or, when no
// load-all has run since the search, those the search's first page
// announces, which load-all would have counted.
int pagesToWalk(const ProgramState& state) {
    const int counted = site::pageCount(state.pageCountText);
    return counted > 0 ? counted : site::pageCount(site::pageCountText(state.firstPageHtml));
}

enum class ShareCheck {
    valid,    // the share's page names the file
    expired,  // the share's page came but no longer names the file
    failed,   // a page on the way did not arrive; told already
};

// Follows the title's file-view link on the result page held in the state
// to the share's page. The address is left in linkText whenever the share's
// page was fetched.
ShareCheck resolveOnPage(CommandContext& context, int page) {
    ProgramState& state = context.state;
    state.fileviewFragment = site::fileviewFragment(state.resolvePageHtml, state.selectedTitle);
    state.fileId = site::fileIdOf(state.fileviewFragment);
    FetchedPage detail =
        fetchPage(context, site::fileDetailAddress(context.siteBase, state.fileId));
    state.detailPageHtml = std::move(detail.text);
    // A detail page cut short may still hold the address.
    if (reportFetch(context, detail, page, NoticeKind::shareFetchFailed) ==
            NoticeKind::shareFetchFailed ||
        context.stop.stop_requested()) {
        return ShareCheck::failed;
    }
    state.downloadAddress = site::downloadAddress(state.detailPageHtml);
    // The address comes from a third-party page: anything but http or https
    // is not fetched.
    if (!isWebAddress(state.downloadAddress)) {
        context.feedback.notice(
            CommandNotice(NoticeKind::noDownloadAddress, page, state.downloadAddress));
        return ShareCheck::failed;
    }
    FetchedPage link = fetchPage(context, state.downloadAddress);
    state.linkPageHtml = std::move(link.text);
    // The share's page is someone else's: whatever status it answers with,
    // whether it still names the file decides. Only no answer at all is a
    // failure on the way.
    if (!link.responded()) {
        if (!context.stop.stop_requested()) {
            context.feedback.notice(CommandNotice(NoticeKind::shareFetchFailed, page, link.status));
        }
        return ShareCheck::failed;
    }
    state.linkText = state.downloadAddress;
    return site::shareStillValid(state.linkPageHtml, state.selectedTitle) ? ShareCheck::valid
                                                                          : ShareCheck::expired;
}

}  // namespace

void runResolveDownload(CommandContext& context) {
    WindowRuntime& window = context.window;
    ProgramState& state = context.state;
    CommandFeedback& feedback = context.feedback;
    feedback.commandStarted(CommandKind::resolve);
    window.setControlText(Control::透明标签1, status::resolving());

    const int pages = pagesToWalk(state);
    if (pages <= 0) {
        feedback.notice(CommandNotice(NoticeKind::noPages));
    }
    bool found = false;
    bool told = pages <= 0;
    for (int page = 1; page <= pages && !context.stop.stop_requested(); ++page) {
        // Without a selection there is nothing to resolve: an empty title
        // would be "found" on every page and lead to a file nobody chose.
        if (selectedTitle(window).empty()) {
            feedback.notice(CommandNotice(NoticeKind::noSelection));
            told = true;
            break;
        }
        feedback.pageStarted(page, pages);
        FetchedPage fetched = fetchPage(context, resultPageAddressForKeyword(context, page));
        state.resolvePageHtml = std::move(fetched.text);
        reportFetch(context, fetched, page);
        state.selectedTitle = selectedTitle(window);
        if (state.selectedTitle.empty()) {
            feedback.notice(CommandNotice(NoticeKind::noSelection));
            told = true;
            break;
        }
        if (findText(state.resolvePageHtml, state.selectedTitle) < 0) {
            continue;
        }
        found = true;
        const ShareCheck check = resolveOnPage(context, page);
        if (check == ShareCheck::valid) {
            feedback.notice(CommandNotice(NoticeKind::resolved, page, state.linkText));
            told = true;
            window.runModalWindow(ModalWindowId::linkWindow);
            break;
        }
        if (check == ShareCheck::expired) {
            feedback.notice(CommandNotice(NoticeKind::shareExpired, page, state.linkText));
            window.showMessageBox(status::shareExpired());
        }
    }
    window.setControlText(Control::透明标签1, status::resolveDone());
    if (context.stop.stop_requested()) {
        feedback.notice(CommandNotice(NoticeKind::stopped));
    } else if (!found && !told) {
        CommandNotice notFound(NoticeKind::titleNotFound);
        notFound.pages = pages;
        feedback.notice(notFound);
    }
}

}  // namespace quorrin
