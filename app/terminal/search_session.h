#pragma once

#include <stop_token>
#include <vector>

#include "app/command_feedback.h"
#include "app/terminal/console_report.h"
#include "app/terminal/console_window_runtime.h"
#include "app/terminal/search_options.h"

namespace quorrin::terminal {

// What the commands left for the output and the exit status.
struct SessionResult {
    std::vector<ListedRow> rows;         // the result list as it ended
    std::vector<ShareOutcome> shares;    // each link window and expired share, in order
    std::vector<CommandNotice> notices;  // every notice, in order
};

// Runs the commands as a user of the window would click them: the search;
// for every page also load-all; to resolve, then selects the listed row of
// that title and resolves it. A command that is asked to stop ends, and no
// further command starts. Status texts and notices go to `report`.
[[nodiscard]] SessionResult runSession(const SearchOptions& options, std::stop_token stop,
                                       ConsoleReport& report);

}  // namespace quorrin::terminal
