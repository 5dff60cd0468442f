#pragma once

#include "app/command_context.h"
#include "app/page_fetch.h"
#include "platform/text/text.h"

#include <optional>

// The notices the commands share: how each fetch went and how the command
// ended.
namespace quorrin {

// Tells the user what the fetch for result page `page` calls for (see
// fetchProblem) and answers the kind told; nothing once the user has asked
// the command to stop, as a fetch they cancelled is no failure of the site.
std::optional<NoticeKind> reportFetch(CommandContext& context, const FetchedPage& fetched, int page,
                                      NoticeKind kind = NoticeKind::pageFailed);

// Tells the user when result page `page` failed to arrive, or arrived
// without a single result row (which points at a change in the site's
// mark-up rather than at the keyword).
void reportPage(CommandContext& context, const FetchedPage& fetched, const TextArray& titles,
                int page);

// The end of a command that lists rows: stopped at the user's request, or
// the rows listed over the pages walked, with a note when pages held rows
// but none of them the keyword.
void reportEnd(CommandContext& context, int rows, int pages, int pagesWithRows);

}  // namespace quorrin
