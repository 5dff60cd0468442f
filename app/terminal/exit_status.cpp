/*
 * Derives the exit status from a session's shares, notices and rows, checking in a fixed order
 * where the first match wins.
 */
#include "app/terminal/exit_status.h"

#include <algorithm>

namespace quorrin::terminal {
namespace {

// Only these three notice kinds count as a site failure; any other notice leaves the status to the
// rows or shares.
bool isFailure(const CommandNotice& notice) {
    switch (notice.kind) {
        case NoticeKind::pageFailed:
        case NoticeKind::pageIncomplete:
        case NoticeKind::shareFetchFailed:
            return true;
        default:
            return false;
    }
}

}  // namespace

int exitStatusOf(const SessionResult& result, SearchMode mode, bool interrupted) {
    if (interrupted) {
        return exit_status::kInterrupted;
    }
    const bool resolved = std::any_of(result.shares.begin(), result.shares.end(),
                                      [](const ShareOutcome& share) { return share.valid; });
    // Checked before failures: in a resolve run where page 1 failed but page 2 gave a valid share,
    // the program exits with kFound, not kSiteFailed.
    if (mode == SearchMode::resolve && resolved) {
        return exit_status::kFound;
    }
    if (std::any_of(result.notices.begin(), result.notices.end(), isFailure)) {
        return exit_status::kSiteFailed;
    }
    if (mode == SearchMode::resolve) {
        return exit_status::kNothingFound;
    }
    return result.rows.empty() ? exit_status::kNothingFound : exit_status::kFound;
}

}  // namespace quorrin::terminal
