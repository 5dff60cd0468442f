/*
 * Drives one search without a visible window. A fresh ProgramState and ConsoleWindowRuntime stand
 * in for the main window, and the keyword is put into its edit box. The command functions then run
 * in order on one CommandContext. The notices the feedback gathers decide whether later commands
 * run, and they are returned with the final rows and shares.
 */
#include "app/terminal/search_session.h"

#include <algorithm>

#include "app/command_context.h"
#include "app/program_state.h"
#include "app/run_load_all.h"
#include "app/run_resolve_download.h"
#include "app/run_search.h"
#include "app/site_grammar.h"
#include "app/terminal/console_feedback.h"

namespace quorrin::terminal {
namespace {

// Load-all and resolve would only say there is no result page yet.
bool searchReachedSite(const std::vector<CommandNotice>& notices) {
    // True when no notice says a page failed; a single pageFailed notice is enough to stop the
    // walk.
    return std::none_of(notices.begin(), notices.end(), [](const CommandNotice& notice) {
        return notice.kind == NoticeKind::pageFailed;
    });
}

}  // namespace

SessionResult runSession(const SearchOptions& options, std::stop_token stop,
                         ConsoleReport& report) {
    ProgramState state;
    ConsoleWindowRuntime window(state, report);
    ConsoleFeedback feedback(window, report);
    window.setControlText(Control::编辑框1, options.keyword);
    CommandContext context{window, state, options.siteBase, stop, feedback};

    runSearch(context);
    // Pages are walked only when the mode asks for it, no stop was requested, and the search
    // reached the site.
    const bool walkPages = options.mode != SearchMode::firstPage && !stop.stop_requested() &&
                           searchReachedSite(feedback.notices());
    if (walkPages) {
        runLoadAll(context);
    }
    if (walkPages && options.mode == SearchMode::resolve && !stop.stop_requested()) {
        // The title must match a row listed after load-all; otherwise a titleNotFound notice is
        // added instead of resolving.
        if (window.selectTitle(options.resolveTitle)) {
            runResolveDownload(context);
        } else {
            // As in the window, only a listed row can be chosen.
            CommandNotice notListed(NoticeKind::titleNotFound);
            // The notice carries the page count parsed from the state's page-count text.
            notListed.pages = site::pageCount(state.pageCountText);
            feedback.notice(notListed);
        }
    }
    return {window.rows(), window.shares(), feedback.notices()};
}

}  // namespace quorrin::terminal
