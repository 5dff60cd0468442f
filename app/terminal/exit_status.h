#pragma once

#include "app/terminal/search_options.h"
#include "app/terminal/search_session.h"

namespace quorrin::terminal {

// The program's exit statuses.
namespace exit_status {
inline constexpr int kFound = 0;          // rows listed, or the address resolved
inline constexpr int kNothingFound = 1;   // no row, or the share expired or was not found
inline constexpr int kSiteFailed = 2;     // the site could not be reached or a page failed
inline constexpr int kBadUsage = 64;      // the command line is wrong
inline constexpr int kInterrupted = 130;  // Ctrl-C
}  // namespace exit_status

// The status for what a session found. A resolved address is the answer
// even when an earlier page failed; a list with a failed page is not whole,
// so it reports the failure even when other pages gave rows.
[[nodiscard]] int exitStatusOf(const SessionResult& result, SearchMode mode, bool interrupted);

}  // namespace quorrin::terminal
