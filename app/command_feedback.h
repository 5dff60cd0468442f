#pragma once

#include <utility>

#include "platform/text/text.h"

// What a running command tells the user beside the status label: which
// command runs, where it is, and what went wrong. The status label keeps its
// own texts; this goes to a status bar (the client) or to standard error
// (the terminal program). Calls come from the command's worker, in order
// with its window writes, so an implementation that shows them must keep
// that order.
namespace quorrin {

enum class CommandKind {
    search,
    loadAll,
    resolve,
};

enum class NoticeKind {
    // The site could not be reached or answered no page: `detail` is the
    // fetch's failure text or the HTTP status.
    pageFailed,
    // The page arrived cut short (connection dropped, limit, deadline).
    pageIncomplete,
    // The page came but holds no result rows at all: the site's mark-up may
    // have changed.
    pageWithoutRows,
    // Rows came, but no title holds the keyword.
    noMatch,
    // Load-all or resolve found no page count: no search has listed a
    // result page yet.
    noPages,
    // Resolve has no selected row to look for.
    noSelection,
    // Resolve did not find the selected title on any result page.
    titleNotFound,
    // The share's detail page or its download page could not be fetched:
    // `detail` is the fetch's failure text or the HTTP status.
    shareFetchFailed,
    // The detail page of the share held no download address, or one that
    // is not an http or https address (`detail`).
    noDownloadAddress,
    // The share's page no longer names the file (`detail`: the address).
    shareExpired,
    // The download address was resolved and shown (`detail`: the address).
    resolved,
    // The command ended at the user's request.
    stopped,
    // The command ended; `rows` and `pages` sum it up.
    finished,
};

struct CommandNotice {
    explicit CommandNotice(NoticeKind kind, int page = 0, Text detail = {})
        : kind(kind), page(page), detail(std::move(detail)) {}

    NoticeKind kind;
    int page = 0;  // the result page it concerns, 0 for none
    Text detail;
    int rows = 0;   // finished: rows listed
    int pages = 0;  // finished, titleNotFound: result pages walked

    friend bool operator==(const CommandNotice&, const CommandNotice&) = default;
};

class CommandFeedback {
  public:
    CommandFeedback() = default;
    CommandFeedback(const CommandFeedback&) = delete;
    CommandFeedback& operator=(const CommandFeedback&) = delete;
    virtual ~CommandFeedback() = default;

    virtual void commandStarted(CommandKind kind) = 0;
    // Working on result page `page` of `pages` (the search: 1 of 1).
    virtual void pageStarted(int page, int pages) = 0;
    virtual void notice(const CommandNotice& notice) = 0;
};

// Feedback that goes nowhere, for callers that show none.
[[nodiscard]] CommandFeedback& silentFeedback();

}  // namespace quorrin
