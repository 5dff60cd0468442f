/*
 * Fetches pages for the commands and sorts out how each fetch went. fetchPage ties a WinHttp
 * session to the command's stop token, and records the status text and whether the body arrived
 * whole. isHttpStatus tells real status lines from the fetch's failure texts, and fetchProblem
 * turns a FetchedPage into the notice a command shows.
 */
#include "app/page_fetch.h"

#include <string_view>

#include "http/fetch_winhttp.h"
#include "platform/net/system_fetchers.h"
#include "platform/text/literal.h"

namespace quorrin {

FetchedPage fetchPage(const CommandContext& context, const Text& url) {
    const std::unique_ptr<SystemWinHttp> winHttp = makeWinHttp(context.stop);
    FetchedPage fetched;
    fetched.text = fetchWinHttp(url, 0, {}, nullptr, nullptr, {}, nullptr, false, {}, {}, {}, {},
                                {}, 0, nullptr, &fetched.status, nullptr, *winHttp);
    // A 404 response counts as responded but not as answered.
    fetched.answered = isSuccessStatus(fetched.status);
    fetched.bodyEnd = winHttp->bodyEnd();
    return fetched;
}

bool FetchedPage::responded() const {
    return isHttpStatus(status);
}

Text statusOfHeaders(const Text& headers) {
    const std::string_view block = headers.view();
    if (!block.starts_with("HTTP/")) {
        return {};
    }
    const std::string_view line = block.substr(0, block.find("\r\n"));
    const std::size_t space = line.find(' ');
    // Example: HTTP/1.1 404 Not Found yields 404 Not Found.
    return space == std::string_view::npos ? Text() : Text(line.substr(space + 1));
}

bool isHttpStatus(const Text& status) {
    // A status code 100 to 599; the fetch's failure texts are numbered 700
    // and up.
    const std::string_view s = status.view();
    const auto digit = [&](std::size_t i) { return s[i] >= '0' && s[i] <= '9'; };
    // Example: 200 OK and 404 pass. 2000 fails because its fourth byte is not a space, and failure
    // texts numbered 700 and up fail on the first digit.
    return s.size() >= 3 && s[0] >= '1' && s[0] <= '5' && digit(1) && digit(2) &&
           (s.size() == 3 || s[3] == ' ');
}

bool isSuccessStatus(const Text& status) {
    return isHttpStatus(status) && status.byteAt(0) == '2';
}

std::optional<CommandNotice> fetchProblem(const FetchedPage& fetched, int page, NoticeKind kind) {
    if (!fetched.answered) {
        return CommandNotice(kind, page, fetched.status);
    }
    switch (fetched.bodyEnd) {
        case BodyEnd::cutShort:
            return CommandNotice(NoticeKind::pageIncomplete, page, literalText("连接中途断开"));
        case BodyEnd::overLimit:
            return CommandNotice(NoticeKind::pageIncomplete, page, literalText("页面超过大小上限"));
        case BodyEnd::timedOut:
            return CommandNotice(NoticeKind::pageIncomplete, page, literalText("超时"));
        default:
            return std::nullopt;
    }
}

}  // namespace quorrin
