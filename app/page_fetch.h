#pragma once

#include <optional>

#include "app/command_context.h"
#include "app/command_feedback.h"
#include "platform/net/body_end.h"

namespace quorrin {

// A page as a command fetched it, with what the command needs to tell the
// user how the fetch went.
struct FetchedPage {
    Text text;                            // the page as the command uses it; empty on any failure
    Text status;                          // "200 OK", or a failure text saying why no answer came
    bool answered = false;                // a response with a 2xx status arrived
    BodyEnd bodyEnd = BodyEnd::complete;  // whether its body arrived whole

    // A response arrived at all, whatever its status.
    [[nodiscard]] bool responded() const;
};

// Fetches a page with GET over WinHttp, every other option at its default,
// as code-page-936 text; empty on any failure. The fetch ends at once when
// the command is asked to stop.
[[nodiscard]] FetchedPage fetchPage(const CommandContext& context, const Text& url);

// The status of a raw response header block without its protocol
// ("404 Not Found"); empty when the block holds no status line.
[[nodiscard]] Text statusOfHeaders(const Text& headers);

// Whether a status ("200 OK") is a success; whether it is an HTTP status at
// all rather than a failure text.
[[nodiscard]] bool isSuccessStatus(const Text& status);
[[nodiscard]] bool isHttpStatus(const Text& status);

// The notice a fetch for result page `page` calls for: no successful
// response (`kind`), or one whose body broke off (pageIncomplete); none for
// a whole page.
[[nodiscard]] std::optional<CommandNotice> fetchProblem(const FetchedPage& fetched, int page,
                                                        NoticeKind kind = NoticeKind::pageFailed);

}  // namespace quorrin
