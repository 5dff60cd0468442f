#include "tests/http/wire_differences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/http/wire_text.h"

namespace quorrin {
namespace {

using Lines = std::vector<std::string>;
// Turns the lines of one request as the real platform sent them into those
// of the stand-in; false when it found nothing to change.
using Edit = std::function<bool(Lines&)>;

enum class Verdict {
    kept,    // the stand-in stays as it is, for the reason given
    toMend,  // the stand-in is to send what the real platform sends
};

struct Difference {
    std::vector<std::string_view> cases;
    Edit edit;
    Verdict verdict;
    const char* reason;
};

auto startingWith(std::string_view prefix) {
    return [prefix](const std::string& line) { return line.starts_with(prefix); };
}

// The line starting with `prefix` moves to just after the line starting
// with `after` (the request line when `after` is empty).
Edit moved(std::string_view prefix, std::string_view after = {}) {
    return [prefix, after](Lines& lines) {
        const auto from = std::find_if(lines.begin() + 1, lines.end(), startingWith(prefix));
        if (from == lines.end()) {
            return false;
        }
        const auto fromIndex = from - lines.begin();
        const std::string line = *from;
        lines.erase(from);
        auto anchor = lines.begin();
        if (!after.empty()) {
            anchor = std::find_if(lines.begin(), lines.end(), startingWith(after));
            if (anchor == lines.end()) {
                return false;
            }
        }
        const auto toIndex = anchor - lines.begin() + 1;
        lines.insert(lines.begin() + toIndex, line);
        return toIndex != fromIndex;
    };
}

Edit dropped(std::string_view line) {
    return [line](Lines& lines) { return std::erase(lines, std::string(line)) > 0; };
}

Edit replaced(std::string_view from, std::string_view to) {
    return [from, to](Lines& lines) {
        const auto at = std::find(lines.begin(), lines.end(), from);
        if (at == lines.end()) {
            return false;
        }
        *at = to;
        return true;
    };
}

// `line` goes in just after the line starting with `after`, unless the
// request has it.
Edit inserted(std::string_view line, std::string_view after) {
    return [line, after](Lines& lines) {
        const auto anchor = std::find_if(lines.begin(), lines.end(), startingWith(after));
        if (anchor == lines.end() || std::find(lines.begin(), lines.end(), line) != lines.end()) {
            return false;
        }
        lines.insert(anchor + 1, std::string(line));
        return true;
    };
}

Lines linesOf(std::string_view request) {
    Lines lines;
    for (std::size_t at = 0; at < request.size();) {
        const std::size_t end = request.find('\n', at);
        lines.emplace_back(request.substr(at, end - at));
        at = end == std::string_view::npos ? request.size() : end + 1;
    }
    return lines;
}

// The stand-in's request stands in place of the real one's, whole.
Edit whole(std::string_view request) {
    return [request](Lines& lines) {
        Lines replacement = linesOf(request);
        const bool changed = replacement != lines;
        lines = std::move(replacement);
        return changed;
    };
}

// The cases that reach the loopback server directly through WinHttp.
const std::vector<std::string_view> kWinHttpDirect = {
    "winHttpCommands",
    "winHttpPost",
    "winHttpHeadWithBody",
    "winHttpPut",
    "winHttpMethodOutOfRange",
    "winHttpExtraHeaders",
    "winHttpLowerCaseContentType",
    "winHttpSameHeaderTwice",
    "winHttpNonAsciiHeaderValue",
    "winHttpCookies",
    "winHttpEmptyCookies",
    "winHttpRedirectFollowed",
    "winHttpRedirectFollowedWithCookies",
    "winHttpRedirectNotFollowed",
    "winHttpServerCredentials",
    "winHttpPathToEscape",
    "winHttpEmptyPathWithQuery",
};

const std::vector<Difference>& differences() {
    static const std::vector<Difference> all{
        {kWinHttpDirect, moved("Host: "), Verdict::kept,
         "WinHttp sends Host after the caller's lines, libcurl right after the request line; "
         "the order of different header fields carries no meaning, and libcurl keeps its Host "
         "right on redirects only when it writes the line itself"},
        {kWinHttpDirect, dropped("Connection: Keep-Alive"), Verdict::kept,
         "WinHttp announces keep-alive, which HTTP/1.1 means anyway; the stand-in keeps no "
         "connection for a later request to use"},
        {{"winHttpServerCredentials"},
         moved("Authorization: ", "Host: "),
         Verdict::kept,
         "libcurl writes the Authorization line next to its Host line; the order of different "
         "header fields carries no meaning"},
        {{"winHttpRedirectFollowedWithCookies"},
         replaced("Cookie: a=1; s=1", "Cookie: a=1"),
         Verdict::kept,
         "with a cookie string of the caller's WinHttp keeps its own cookie handling on and adds "
         "the cookie a redirect set to the caller's line; the stand-in keeps no cookies, so the "
         "caller's string is all that travels and the received cookies come back to the caller"},
        {{"winHttpProxy"},
         whole("GET http://example.test/p?q=1 HTTP/1.1\n"
               "Host: example.test\n"
               "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; "
               "Trident/5.0)\n"
               "Accept: text/html, application/xhtml+xml, */*\n"
               "Accept-Encoding: gbk, GB2312\n"
               "Accept-Language: zh-cn\n"
               "Content-Type: application/x-www-form-urlencoded\n"
               "Cache-Control: no-cache\n"
               "\n"),
         Verdict::kept,
         "WinHttp under wine does not read the \"http=host:port\" form of a proxy list (it "
         "looks up \"http=127.0.0.1\" as a host and fails), so nothing reaches the proxy; "
         "Windows reads it, and the stand-in asks the proxy for the address"},
        {{"winHttpProxyCredentials"},
         whole("GET http://example.test/p HTTP/1.1\n"
               "Host: example.test\n"
               "Proxy-Authorization: Basic cHVzZXI6cHNlY3JldA==\n"
               "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; "
               "Trident/5.0)\n"
               "Accept: text/html, application/xhtml+xml, */*\n"
               "Accept-Encoding: gbk, GB2312\n"
               "Accept-Language: zh-cn\n"
               "Content-Type: application/x-www-form-urlencoded\n"
               "Cache-Control: no-cache\n"
               "\n"),
         Verdict::kept,
         "as for winHttpProxy: wine reaches no proxy named in the \"http=\" form"},
        {{"winHttpProxyForHttps", "winInetProxyForHttps"},
         whole("CONNECT example.test:443 HTTP/1.1\n"
               "Host: example.test:443\n"
               "Proxy-Connection: Keep-Alive\n"
               "\n"),
         Verdict::kept,
         "wine sends the request's own lines (agent, referer, cookies) to the proxy in the "
         "clear with the CONNECT that opens the tunnel; the stand-in sends them only inside "
         "the tunnel"},
        {{"winInetProxyForHttps"},
         inserted("User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)", "Host: "),
         Verdict::kept,
         "libcurl names the agent to the proxy, as WinInet does"},
        {{"winHttpPathToEscape"},
         replaced("GET /a%20b/%E4%B8%AD%E6%96%87/%41?q=1%202%23frag HTTP/1.1",
                  "GET /a%20b/%E4%B8%AD%E6%96%87/%41?q=1%202 HTTP/1.1"),
         Verdict::kept,
         "WinHttp's cracking keeps the fragment in the extra information and sends it escaped, "
         "which changes the query's last value; a fragment never belongs to the request"},
        {{"winHttpEmptyPathWithQuery"},
         replaced("GET / HTTP/1.1", "GET /?q=1 HTTP/1.1"),
         Verdict::kept,
         "wine's WinHttpCrackUrl reads \"127.0.0.1:PORT?q=1\" as host and port and drops the "
         "query (\"bb.cc?q=1\" becomes a host that resolves nowhere); the fetch keeps the query "
         "of an address without a path"},
        {{"winInetPost", "winInetHeadWithBody"},
         moved("Content-Length: ", "Content-Type: "),
         Verdict::kept,
         "WinInet writes Content-Length after Host, libcurl after the caller's lines; the order "
         "of different header fields carries no meaning"},
        {{"winInetRedirectFollowed", "winInetRedirectFollowedWithoutCookies"},
         moved("Host: "),
         Verdict::kept,
         "on a redirect WinInet writes Host after the caller's lines; the order of different "
         "header fields carries no meaning"},
        {{"winInetRedirectFollowed", "winInetRedirectFollowedWithoutCookies"},
         inserted("Content-Type: application/x-www-form-urlencoded", "Accept-Language: "),
         Verdict::kept,
         "WinInet drops the Content-Type line from the GET it makes of a redirect; libcurl sends "
         "the caller's lines with every request of the chain, and the line says nothing about a "
         "request without a body"},
        {{"winInetRedirectFollowed"},
         moved("Cookie: ", "User-Agent: "),
         Verdict::kept,
         "libcurl writes the cookie it keeps along a redirect chain before the caller's lines, "
         "WinInet after them; the order of different header fields carries no meaning"},
        {{"winInetProxy"},
         replaced("GET http://example.test:80/p?q=1 HTTP/1.1",
                  "GET http://example.test/p?q=1 HTTP/1.1"),
         Verdict::kept,
         "wine writes the default port into the address it asks the proxy for"},
        {{"winInetPathToEscape"},
         replaced("GET /a%20b/\\xD6\\xD0\\xCE\\xC4/%41?q=1%202#frag HTTP/1.1",
                  "GET /a%20b/%d6%d0%ce%c4/%41?q=1%202 HTTP/1.1"),
         Verdict::kept,
         "WinInet puts the path's code-page-936 bytes and the fragment on the request line as "
         "they are; a request line is ASCII and a fragment never belongs to it, so libcurl "
         "escapes the bytes and leaves the fragment out (the commands' addresses are ASCII)"},
    };
    return all;
}

std::string textOf(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace

std::string withStandInDifferences(std::string_view name, const std::string& sentByWindows) {
    const std::string separator = std::string(kNextRequest) + "\n";
    std::vector<Lines> requests;
    for (std::size_t at = 0; at <= sentByWindows.size();) {
        const std::size_t end = sentByWindows.find(separator, at);
        requests.push_back(linesOf(std::string_view(sentByWindows).substr(at, end - at)));
        if (end == std::string::npos) {
            break;
        }
        at = end + separator.size();
    }
    for (const Difference& difference : differences()) {
        if (std::find(difference.cases.begin(), difference.cases.end(), name) ==
            difference.cases.end()) {
            continue;
        }
        bool changed = false;
        for (Lines& request : requests) {
            changed = difference.edit(request) || changed;
        }
        EXPECT_TRUE(changed) << "a listed difference no longer occurs"
                             << (difference.verdict == Verdict::toMend ? " (it was to be mended)"
                                                                       : "")
                             << ": " << difference.reason;
    }
    std::string expected;
    for (const Lines& request : requests) {
        if (!expected.empty()) {
            expected += separator;
        }
        expected += textOf(request);
    }
    return expected;
}

}  // namespace quorrin
