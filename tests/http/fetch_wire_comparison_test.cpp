#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "http/fetch_winhttp.h"
#include "http/fetch_wininet.h"
#include "tests/http/fixtures/wire_requests.h"
#include "tests/http/wire_differences.h"
#include "tests/http/wire_text.h"
#include "tests/support/loopback_server.h"
#include "tests/support/loopback_server_cookies.h"

// The same fetch calls through the platform's WinHttp and WinInet (the real
// ones on Windows, the libcurl stand-ins on Linux) against the loopback
// server, their request bytes compared with those the real ones sent under
// wine (fixtures/wire_requests.h). On Windows the bytes must be those; on
// Linux they must be those with the differences of wire_differences.h, each
// listed with its reason.
//
// Under wine, QUORRIN_WIRE_REQUESTS=<file> writes the bytes seen as a new
// fixture.
namespace quorrin {
namespace {

// A host that names no server: only a proxy is ever asked for it.
constexpr const char* kElsewhere = "example.test";

struct WireCase {
    const char* name;
    // Scripts the server and makes the fetch.
    std::function<void(LoopbackServer&)> fetch;
};

void PrintTo(const WireCase& c, std::ostream* out) {
    *out << c.name;
}

Text address(const LoopbackServer& server, std::string_view path) {
    return Text(server.url(path));
}

std::string proxyOf(const LoopbackServer& server) {
    return "127.0.0.1:" + std::to_string(server.port());
}

// A redirect from `folder`/from to `folder`/to that sets a cookie for the
// folder on the way; WinInet keeps it for the rest of the process, so no
// other case may use the folder.
std::string scriptRedirect(LoopbackServer& server, const std::string& folder) {
    server.reply(
        folder + "/from",
        ScriptedReply{responseBytes(
            302, {"Location: " + folder + "/to", "Set-Cookie: s=1; path=" + folder}, "moved")});
    server.reply(folder + "/to", okReply("arrived"));
    return folder + "/from";
}

void winHttp(const Text& url, int method = 0, const Text& postData = {}, Text* cookies = nullptr,
             const Text& extraHeaders = {}, bool noRedirect = false, const Text& userName = {},
             const Text& password = {}, const Text& proxy = {}, const Text& proxyUserName = {},
             const Text& proxyPassword = {}) {
    (void)fetchWinHttp(url, method, postData, cookies, nullptr, extraHeaders, nullptr, noRedirect,
                       userName, password, proxy, proxyUserName, proxyPassword, 5);
}

void winInet(const Text& url, int method = 0, const Text& postData = {}, Text* cookies = nullptr,
             const Text& extraHeaders = {}, bool noRedirect = false, const Text& proxy = {}) {
    Text extra = extraHeaders;
    (void)fetchWinInet(url, method, postData, cookies, nullptr, &extra, nullptr, noRedirect,
                       nullptr, proxy);
}

// "中文" in code page 936.
const std::string kChinese = "\xD6\xD0\xCE\xC4";

const std::vector<WireCase>& cases() {
    static const std::vector<WireCase> all{
        // The calls of the load-all and download-address commands.
        {"winHttpCommands",
         [](LoopbackServer& s) { winHttp(address(s, "/search-all-%E7%88%B5-2/")); }},
        {"winHttpPost",
         [](LoopbackServer& s) { winHttp(address(s, "/form?a=1"), 1, Text("k=v&w=" + kChinese)); }},
        {"winHttpHeadWithBody", [](LoopbackServer& s) { winHttp(address(s, "/h"), 2, "k=v"); }},
        {"winHttpPut", [](LoopbackServer& s) { winHttp(address(s, "/p"), 3, "abc"); }},
        {"winHttpMethodOutOfRange", [](LoopbackServer& s) { winHttp(address(s, "/g"), 9, "x"); }},
        {"winHttpExtraHeaders",
         [](LoopbackServer& s) {
             winHttp(address(s, "/e"), 0, {}, nullptr,
                     "User-Agent: X1\r\nX-Extra: 1\r\nreferer: r");
         }},
        {"winHttpLowerCaseContentType",
         [](LoopbackServer& s) {
             winHttp(address(s, "/t"), 1, "k=v", nullptr, "content-type: text/plain");
         }},
        {"winHttpSameHeaderTwice",
         [](LoopbackServer& s) { winHttp(address(s, "/d"), 0, {}, nullptr, "X-A: 1\r\nX-A: 2"); }},
        {"winHttpNonAsciiHeaderValue",
         [](LoopbackServer& s) {
             winHttp(address(s, "/n"), 0, {}, nullptr, Text("X-Name: " + kChinese));
         }},
        {"winHttpCookies",
         [](LoopbackServer& s) {
             Text cookies = "a=1; b=2";
             winHttp(address(s, "/c"), 0, {}, &cookies);
         }},
        {"winHttpEmptyCookies",
         [](LoopbackServer& s) {
             Text cookies;
             winHttp(address(s, "/c"), 0, {}, &cookies);
         }},
        {"winHttpRedirectFollowed",
         [](LoopbackServer& s) { winHttp(address(s, scriptRedirect(s, "/r1"))); }},
        {"winHttpRedirectFollowedWithCookies",
         [](LoopbackServer& s) {
             Text cookies = "a=1";
             winHttp(address(s, scriptRedirect(s, "/r2")), 0, {}, &cookies);
         }},
        {"winHttpRedirectNotFollowed",
         [](LoopbackServer& s) {
             winHttp(address(s, scriptRedirect(s, "/r3")), 0, {}, nullptr, {}, true);
         }},
        {"winHttpServerCredentials",
         [](LoopbackServer& s) {
             winHttp(address(s, "/a"), 0, {}, nullptr, {}, false, "user", "secret");
         }},
        {"winHttpProxy",
         [](LoopbackServer& s) {
             winHttp(Text("http://" + std::string(kElsewhere) + "/p?q=1"), 0, {}, nullptr, {},
                     false, {}, {}, Text(proxyOf(s)));
         }},
        {"winHttpProxyCredentials",
         [](LoopbackServer& s) {
             winHttp(Text("http://" + std::string(kElsewhere) + "/p"), 0, {}, nullptr, {}, false,
                     {}, {}, Text(proxyOf(s)), "puser", "psecret");
         }},
        {"winHttpProxyForHttps",
         [](LoopbackServer& s) {
             winHttp(Text("https://" + std::string(kElsewhere) + "/s"), 0, {}, nullptr, {}, false,
                     {}, {}, Text(proxyOf(s)));
         }},
        {"winHttpPathToEscape",
         [](LoopbackServer& s) { winHttp(address(s, "/a b/" + kChinese + "/%41?q=1 2#frag")); }},
        {"winHttpEmptyPathWithQuery",
         [](LoopbackServer& s) { winHttp(Text(s.baseUrl() + "?q=1")); }},

        // The call of the search command.
        {"winInetSearch",
         [](LoopbackServer& s) {
             Text cookies;
             winInet(address(s, "/search-all-%E7%88%B5-1/"), 0, {}, &cookies);
         }},
        {"winInetDefaults", [](LoopbackServer& s) { winInet(address(s, "/d")); }},
        {"winInetPost", [](LoopbackServer& s) { winInet(address(s, "/form?a=1"), 1, "k=v"); }},
        {"winInetHeadWithBody", [](LoopbackServer& s) { winInet(address(s, "/h"), 2, "k=v"); }},
        {"winInetAgentLine",
         [](LoopbackServer& s) { winInet(address(s, "/u"), 0, {}, nullptr, "User-Agent: X1"); }},
        {"winInetCookies",
         [](LoopbackServer& s) {
             Text cookies = "a=1; b=2";
             winInet(address(s, "/c"), 0, {}, &cookies);
         }},
        {"winInetCookieLineTwice",
         [](LoopbackServer& s) {
             Text cookies = "a=1";
             winInet(address(s, "/c"), 0, {}, &cookies, "Cookie: x=9");
         }},
        {"winInetSameHeaderTwice",
         [](LoopbackServer& s) { winInet(address(s, "/d"), 0, {}, nullptr, "X-A: 1\r\nX-A: 2"); }},
        {"winInetNonAsciiHeaderValue",
         [](LoopbackServer& s) {
             winInet(address(s, "/n"), 0, {}, nullptr, Text("X-Name: " + kChinese));
         }},
        {"winInetRedirectFollowed",
         [](LoopbackServer& s) { winInet(address(s, scriptRedirect(s, "/r4"))); }},
        {"winInetRedirectFollowedWithoutCookies",
         [](LoopbackServer& s) {
             Text cookies;
             winInet(address(s, scriptRedirect(s, "/r5")), 0, {}, &cookies);
         }},
        {"winInetRedirectNotFollowed",
         [](LoopbackServer& s) {
             winInet(address(s, scriptRedirect(s, "/r6")), 0, {}, nullptr, {}, true);
         }},
        {"winInetProxy",
         [](LoopbackServer& s) {
             winInet(Text("http://" + std::string(kElsewhere) + "/p?q=1"), 0, {}, nullptr, {},
                     false, Text(proxyOf(s)));
         }},
        {"winInetProxyForHttps",
         [](LoopbackServer& s) {
             winInet(Text("https://" + std::string(kElsewhere) + "/s"), 0, {}, nullptr, {}, false,
                     Text(proxyOf(s)));
         }},
        {"winInetPathToEscape",
         [](LoopbackServer& s) { winInet(address(s, "/a b/" + kChinese + "/%41?q=1 2#frag")); }},
    };
    return all;
}

// Every request a case made, as the fixture writes it: each line without
// its CRLF, then the body, escaped; "PORT" for the server's port.
std::string requestsSeen(const LoopbackServer& server) {
    std::string seen;
    for (const RecordedRequest& request : server.requests()) {
        if (!seen.empty()) {
            seen += std::string(kNextRequest) + "\n";
        }
        seen += wireText(request.raw, server.port());
    }
    return seen;
}

class WireComparison : public testing::TestWithParam<WireCase> {};

TEST_P(WireComparison, RequestBytes) {
    // WinInet would send the cookies earlier tests' servers set.
    forgetLoopbackCookies();
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    GetParam().fetch(server);
    const std::string seen = requestsSeen(server);
    if (const char* file = std::getenv("QUORRIN_WIRE_REQUESTS")) {
        std::ofstream(file, std::ios::app) << fixtureEntry(GetParam().name, seen);
    }
    const std::optional<std::string> sentByWindows = wireRequests(GetParam().name);
    ASSERT_TRUE(sentByWindows) << "no bytes of the real platform for this case";
#ifdef _WIN32
    EXPECT_EQ(seen, *sentByWindows);
#else
    EXPECT_EQ(seen, withStandInDifferences(GetParam().name, *sentByWindows));
#endif
}

INSTANTIATE_TEST_SUITE_P(SameCalls, WireComparison, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<WireCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quorrin
