/*
 * Drives the libcurl-backed WinHttp implementation against a loopback server and checks both
 * sides: the request line, headers and body the server records, and what the request reports
 * through send, receive, data queries, reads and raw headers. openRequest does the URL cracking,
 * session and connection steps, and finish then plays a page fetch's call order on the request.
 * Each test builds its own server and WinHttpCurl, and many put a stop token, time-outs,
 * credentials, options or a proxy into that chain to see where an exchange ends.
 */
#include "platform/net/curl/winhttp_curl.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl/winhttp_curl_transfer.h"
#include "tests/support/loopback_server.h"

// The libcurl WinHttp stand-in against the loopback server: what goes on the
// wire and what the request reads back.
namespace quorrin {
namespace {

using namespace std::chrono_literals;

// Each char becomes one char16_t unchanged, which is the right text only for ASCII; every string
// widened here is an ASCII URL or proxy name.
std::u16string wide(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// What one fetch saw; fields after the step that failed keep their defaults, e.g. a failed receive
// leaves body empty and reads at zero.
struct Fetched {
    bool sent = false;
    bool received = false;
    bool bodyEndedEarly = false;  // a query or read failed before the end
    std::string body;
    std::uint32_t largestChunk = 0;  // the most reported available at once
    int reads = 0;
    bool headersRead = false;
    // The size in bytes that the empty raw-header probe reported as needed.
    std::uint32_t neededBytes = 0;
    // Decoded from the little-endian UTF-16 bytes the raw-header query fills in.
    std::u16string rawHeaders;
};

// The call sequence of the page fetch, on one request.
// Reads at most `readLimit` bytes a call, whatever is available.
Fetched finish(WinHttpRequest& request, std::string_view body = {},
               std::uint32_t readLimit = std::numeric_limits<std::uint32_t>::max()) {
    Fetched f;
    f.sent = request.send(std::span<const char>(body.data(), body.size()));
    // received is assigned inside the condition, so a failed receive still leaves sent true, which
    // the failure tests rely on.
    if (!f.sent || !(f.received = request.receiveResponse())) {
        return f;
    }
    for (;;) {
        std::uint32_t count = 0;
        // A failed query marks an early end; a count of zero is the normal end of the body.
        if (!request.queryDataAvailable(count)) {
            f.bodyEndedEarly = true;
            break;
        }
        if (count == 0) {
            break;
        }
        f.largestChunk = std::max(f.largestChunk, count);
        // Capping the buffer by readLimit lets a request that reports more than the cap be read
        // over several calls; the leftover must be reported again by the next query.
        std::string chunk(std::min(count, readLimit), '\0');
        ++f.reads;
        std::uint32_t read = 0;
        if (!request.readData(chunk, read)) {
            f.bodyEndedEarly = true;
            break;
        }
        // Only the bytes the read reports are kept, since the buffer may be filled partly.
        f.body.append(chunk, 0, read);
    }
    std::uint32_t length = 0;
    // Probing with an empty buffer must fail and report the size needed.
    EXPECT_FALSE(request.queryRawHeaders({}, length));
    f.neededBytes = length;
    std::string buffer(length, '\0');
    f.headersRead = request.queryRawHeaders(buffer, length);
    if (f.headersRead) {
        // The probe's size counts the terminating null char16_t, which the successful read's
        // length leaves out: a probe of 90 means 88 bytes of text.
        EXPECT_EQ(length + 2, f.neededBytes);
        // Pairs bytes low-first into one char16_t each; i + 1 < length stops before a lone
        // trailing byte.
        for (std::size_t i = 0; i + 1 < length; i += 2) {
            f.rawHeaders += static_cast<char16_t>(static_cast<unsigned char>(buffer[i]) |
                                                  (static_cast<unsigned char>(buffer[i + 1]) << 8));
        }
    }
    return f;
}

// Returns null when cracking the URL, opening the session or connecting is refused, so tests that
// assert non-null catch a refusal at any of those steps.
std::unique_ptr<WinHttpRequest> openRequest(const WinHttp& http, const std::string& url,
                                            std::u16string verb = u"GET") {
    const auto parts = http.crackUrl(wide(url));
    if (!parts) {
        return nullptr;
    }
    // No proxy and an empty agent, so no User-Agent line appears unless a test adds one.
    const auto session = http.open(WINHTTP_ACCESS_TYPE_NO_PROXY, u"");
    const auto connection = session ? session->connect(parts->hostName, parts->port) : nullptr;
    if (!connection) {
        return nullptr;
    }
    // The request carries everything it needs; the session and connection
    // objects may close before it, as their handles may.
    return connection->openRequest(verb, parts->urlPath + parts->extraInfo, 0);
}

// The Host line every request to the loopback server is expected to start its header block with,
// carrying the server's port.
std::string hostLine(const LoopbackServer& server) {
    return "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
}

// libcurl must add no default lines of its own, such as Accept, beyond Host and what the caller
// adds.
TEST(WinHttpCurl, SendsOnlyTheHeadersItWasGiven) {
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    server.reply("/p", okReply("hello", {"X-Name: \xD6\xD0"}));
    const WinHttpCurl http;
    ASSERT_TRUE(http.checkPlatform());
    // The fragment must not reach the wire: the recorded request line keeps the query "?q=1" and
    // drops "#frag".
    auto request = openRequest(http, server.url("/p?q=1#frag"));
    ASSERT_NE(request, nullptr);
    // The non-ASCII cookie text must arrive as UTF-8 bytes, as the expected header block below
    // spells out.
    ASSERT_TRUE(request->addHeaders(u"User-Agent: UA\r\nX-A: 1\r\nCookie: \u4E2D=1",
                                    WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE));
    const Fetched f = finish(*request);
    ASSERT_TRUE(f.received);
    EXPECT_EQ(f.body, "hello");
    EXPECT_FALSE(f.bodyEndedEarly);
    EXPECT_TRUE(f.headersRead);
    // The raw headers hold the final response's own lines, in order, ending in the blank line,
    // with the reply's non-ASCII header bytes turned back into wide text.
    EXPECT_EQ(
        f.rawHeaders,
        u"HTTP/1.1 200 OK\r\nX-Name: \u4E2D\r\nContent-Length: 5\r\nConnection: close\r\n\r\n");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].requestLine, "GET /p?q=1 HTTP/1.1");
    // Exactly Host plus the three added lines in the given order, with nothing else.
    EXPECT_EQ(requests[0].headerBlock,
              hostLine(server) + "User-Agent: UA\r\nX-A: 1\r\nCookie: \xE4\xB8\xAD=1\r\n");
    EXPECT_EQ(requests[0].body, "");
}

// One verb's run: what is sent, the request line and Content-Length line the server must record,
// and the body reading must give back.
struct VerbCase {
    const char* name;
    std::u16string verb;
    std::string body;
    std::string requestLine;
    std::string extraHeaders;  // after Host
    std::string responseBody;  // what reading gives back
};

TEST(WinHttpCurl, SendsEachVerbWithItsBody) {
    // A given body goes out with its Content-Length even on GET and HEAD; POST without a body
    // still sends a length of 0, GET without one sends none; an empty verb is sent as GET.
    const std::vector<VerbCase> cases{
        {"get", u"GET", "", "GET /v HTTP/1.1", "", "12345"},
        {"get with a body", u"GET", "k=v", "GET /v HTTP/1.1", "Content-Length: 3\r\n", "12345"},
        {"post", u"POST", "a=1&b=2", "POST /v HTTP/1.1", "Content-Length: 7\r\n", "12345"},
        {"post without a body", u"POST", "", "POST /v HTTP/1.1", "Content-Length: 0\r\n", "12345"},
        {"put", u"PUT", "\xD6\xD0", "PUT /v HTTP/1.1", "Content-Length: 2\r\n", "12345"},
        {"head", u"HEAD", "", "HEAD /v HTTP/1.1", "", ""},
        {"head with a body", u"HEAD", "x", "HEAD /v HTTP/1.1", "Content-Length: 1\r\n", ""},
        {"no verb is get", u"", "", "GET /v HTTP/1.1", "", "12345"},
    };
    for (const VerbCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        // A HEAD answer announces a body it does not send.
        server.handle("/v", [](const RecordedRequest& r) {
            // The HEAD reply announces five bytes but sends none, so reading must end at once with
            // an empty body rather than wait for them.
            return r.method == "HEAD"
                       ? ScriptedReply{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"}
                       : okReply("12345");
        });
        const WinHttpCurl http;
        auto request = openRequest(http, server.url("/v"), c.verb);
        ASSERT_NE(request, nullptr);
        const Fetched f = finish(*request, c.body);
        EXPECT_TRUE(f.received);
        EXPECT_EQ(f.body, c.responseBody);
        EXPECT_FALSE(f.bodyEndedEarly);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].requestLine, c.requestLine);
        // Host plus the case's extra lines and nothing else.
        EXPECT_EQ(requests[0].headerBlock, hostLine(server) + c.extraHeaders);
        EXPECT_EQ(requests[0].body, c.body);
    }
}

// Spaces and non-ASCII characters in the object name are percent-escaped, while an escape already
// there ("%41") is left as it stands rather than escaped again.
TEST(WinHttpCurl, EscapesTheObjectNameForTheRequestLine) {
    LoopbackServer server;
    server.enqueue(okReply(""));
    const WinHttpCurl http;
    const auto session = http.open(WINHTTP_ACCESS_TYPE_NO_PROXY, u"");
    const auto connection = session->connect(u"127.0.0.1", server.port());
    // Connecting by hand skips crackUrl, so the raw object name reaches openRequest unescaped.
    auto request = connection->openRequest(u"GET", u"/a b/\u4E2D?x=%41", 0);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(finish(*request).received);
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].target, "/a%20b/%E4%B8%AD?x=%41");
}

TEST(WinHttpCurl, FollowsRedirectsAndKeepsOnlyTheFinalHeaders) {
    LoopbackServer server;
    server.reply("/from",
                 ScriptedReply{responseBytes(302, {"Location: /to", "Set-Cookie: c=1"}, "moved")});
    server.reply("/to", okReply("arrived"));
    const WinHttpCurl http;
    auto request = openRequest(http, server.url("/from"));
    // The caller's own cookie, added without replace, must ride along on the redirected request
    // too.
    ASSERT_TRUE(request->addHeaders(u"Cookie: mine=2", WINHTTP_ADDREQ_FLAG_ADD));
    const Fetched f = finish(*request);
    ASSERT_TRUE(f.received);
    EXPECT_EQ(f.body, "arrived");
    // Only the final 200's headers remain; the 302's status line, Location and Set-Cookie are gone
    // from the raw headers.
    EXPECT_EQ(f.rawHeaders, u"HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\n");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[1].requestLine, "GET /to HTTP/1.1");
    // The caller's cookie line alone travels on: the cookie set on the way
    // is the caller's to read from the headers, never a second line of
    // libcurl's.
    for (const RecordedRequest& sent : requests) {
        // The first and the redirected request carry the same block, so the cookie the 302 set is
        // never sent back.
        EXPECT_EQ(sent.headerBlock, hostLine(server) + "Cookie: mine=2\r\n");
    }
}

// With cookies off the redirect is still followed, making two requests, but the 302's cookie is
// not sent; with redirects off the 302 itself is the answer, body "moved", after a single request.
TEST(WinHttpCurl, DisabledFeaturesReturnTheRedirectAndSendNoCookie) {
    struct Case {
        const char* name;
        std::uint32_t disabled;
        std::size_t requests;
        std::string body;
    };
    for (const Case& c : {Case{"cookies off", WINHTTP_DISABLE_COOKIES, 2, "arrived"},
                          Case{"redirects off", WINHTTP_DISABLE_REDIRECTS, 1, "moved"}}) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.reply("/from", ScriptedReply{responseBytes(302, {"Location: /to", "Set-Cookie: c=1"},
                                                          "moved")});
        server.reply("/to", okReply("arrived"));
        const WinHttpCurl http;
        auto request = openRequest(http, server.url("/from"));
        ASSERT_TRUE(request->setOption(WINHTTP_OPTION_DISABLE_FEATURE, c.disabled));
        const Fetched f = finish(*request);
        ASSERT_TRUE(f.received);
        EXPECT_EQ(f.body, c.body);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), c.requests);
        // back() is the last request the server saw, the redirected one when redirects are
        // followed.
        EXPECT_EQ(requests.back().header("Cookie"), std::nullopt);
        if (c.disabled == WINHTTP_DISABLE_REDIRECTS) {
            // The first 24 UTF-16 units cover the 302 status line and the start of its Location
            // line, showing the returned headers are the redirect's own.
            EXPECT_EQ(f.rawHeaders.substr(0, 24), u"HTTP/1.1 302 Found\r\nLoca");
        }
    }
}

// Sending succeeds, but a Location with another scheme makes receiving fail, and no second request
// is made.
TEST(WinHttpCurl, RedirectToAnotherSchemeIsNotFollowed) {
    LoopbackServer server;
    server.reply("/from", ScriptedReply{responseBytes(302, {"Location: file:///etc/passwd"}, "")});
    const WinHttpCurl http;
    auto request = openRequest(http, server.url("/from"));
    const Fetched f = finish(*request);
    EXPECT_TRUE(f.sent);
    EXPECT_FALSE(f.received);
    EXPECT_EQ(server.requestCount(), 1U);
}

// Basic credentials go out on the first request, with no challenge round first, since the server
// records just one request.
TEST(WinHttpCurl, SendsBasicCredentials) {
    LoopbackServer server;
    server.enqueue(okReply("ok"));
    const WinHttpCurl http;
    auto request = openRequest(http, server.url("/secret"));
    ASSERT_TRUE(request->setCredentials(WINHTTP_AUTH_TARGET_SERVER, WINHTTP_AUTH_SCHEME_BASIC,
                                        u"user", u"pass"));
    EXPECT_TRUE(finish(*request).received);
    ASSERT_EQ(server.requests().size(), 1U);
    // The Basic scheme with the encoding of the given user and password.
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Basic dXNlcjpwYXNz");
}

// "http=host:port" names the proxy; the target host is one under .invalid, which never resolves,
// so the reply can only come through the proxy.
TEST(WinHttpCurl, NamedProxyGetsTheWholeAddressAndItsCredentials) {
    LoopbackServer proxy;
    proxy.enqueue(okReply("via proxy"));
    const WinHttpCurl http;
    const auto session = http.open(WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                                   wide("http=127.0.0.1:" + std::to_string(proxy.port())));
    ASSERT_NE(session, nullptr);
    const auto connection = session->connect(u"example.invalid", 80);
    auto request = connection->openRequest(u"GET", u"/x", 0);
    ASSERT_TRUE(request->setCredentials(WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC, u"pu",
                                        u"pp"));
    const Fetched f = finish(*request);
    ASSERT_TRUE(f.received);
    EXPECT_EQ(f.body, "via proxy");
    ASSERT_EQ(proxy.requests().size(), 1U);
    // The proxy gets the whole absolute address, with the default port 80 left out.
    EXPECT_EQ(proxy.requests()[0].requestLine, "GET http://example.invalid/x HTTP/1.1");
    EXPECT_EQ(proxy.requests()[0].header("Proxy-Authorization"), "Basic cHU6cHA=");
    // No Proxy-Connection line is added of libcurl's own accord.
    EXPECT_EQ(proxy.requests()[0].header("Proxy-Connection"), std::nullopt);
}

TEST(WinHttpCurl, ReadsALargeChunkedBodyPieceByPiece) {
    LoopbackServer server;
    const std::vector<std::string> chunks{std::string(10000, 'a'), std::string(7000, 'b'),
                                          std::string(5, 'c')};
    server.enqueue(ScriptedReply{chunkedResponseBytes(200, {}, chunks)});
    const WinHttpCurl http;
    auto request = openRequest(http, server.url("/big"));
    // The whole body has arrived before the first query, so all of it is
    // available; a caller that reads less gets the rest on later reads.
    const Fetched f = finish(*request, {}, 4096);
    ASSERT_TRUE(f.received);
    EXPECT_FALSE(f.bodyEndedEarly);
    EXPECT_EQ(f.body, chunks[0] + chunks[1] + chunks[2]);
    // 10000 + 7000 + 5 = 17005 bytes reported available at one query.
    EXPECT_EQ(f.largestChunk, 17005U);
    // With the 4096 cap: four full reads take 16384 bytes, and a fifth takes the remaining 621.
    EXPECT_EQ(f.reads, 5);
}

TEST(WinHttpCurl, ReportsWhereAnExchangeFailed) {
    const WinHttpCurl http;
    {
        SCOPED_TRACE("nobody listens: sending fails");
        // Nothing listens on that port, so sending fails, and receiving and querying afterwards
        // must fail too rather than hang.
        auto request =
            openRequest(http, "http://127.0.0.1:" + std::to_string(closedLoopbackPort()));
        const Fetched f = finish(*request);
        EXPECT_FALSE(f.sent);
        EXPECT_FALSE(request->receiveResponse());
        std::uint32_t count = 0;
        EXPECT_FALSE(request->queryDataAvailable(count));
    }
    {
        SCOPED_TRACE("silent server: receiving fails after the time-out");
        LoopbackServer server;
        // The reply waits 4000 ms; the 1000 ms receive time-out must end the wait first, and the
        // 3500 ms bound below fails any wait that lasted until the reply came.
        server.enqueue(ScriptedReply{responseBytes(200, {}, "late"), 4000ms});
        auto request = openRequest(http, server.url("/slow"));
        ASSERT_TRUE(request->setTimeouts(1000, 1000, 1000, 1000));
        const auto start = std::chrono::steady_clock::now();
        const Fetched f = finish(*request);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3500ms);
        EXPECT_TRUE(f.sent);
        EXPECT_FALSE(f.received);
    }
    {
        SCOPED_TRACE("connection dropped inside the body: the body ends early");
        LoopbackServer server;
        ScriptedReply cut{responseBytes(200, {}, "0123456789")};
        // The connection closes six bytes before the end of the ten-byte body, so only "0123"
        // arrives, yet the headers stay readable.
        cut.dropAt = cut.bytes.size() - 6;
        server.enqueue(cut);
        auto request = openRequest(http, server.url("/cut"));
        const Fetched f = finish(*request);
        EXPECT_TRUE(f.received);
        EXPECT_TRUE(f.bodyEndedEarly);
        EXPECT_EQ(f.body, "0123");
        EXPECT_TRUE(f.headersRead);
    }
}

TEST(WinHttpCurl, StopRequestEndsTheExchange) {
    {
        SCOPED_TRACE("stopped before sending");
        LoopbackServer server;
        std::stop_source stop;
        // Stopped before the session exists: send is refused and the server records nothing.
        stop.request_stop();
        const WinHttpCurl http(stop.get_token());
        auto request = openRequest(http, server.url("/x"));
        EXPECT_FALSE(finish(*request).sent);
        EXPECT_EQ(server.requestCount(), 0U);
    }
    {
        SCOPED_TRACE("stopped while waiting for the answer");
        LoopbackServer server;
        // The reply waits ten seconds; the stop at 300 ms must end receiving well within the 3000
        // ms bound.
        server.enqueue(ScriptedReply{responseBytes(200, {}, "late"), 10000ms});
        std::stop_source stop;
        const WinHttpCurl http(stop.get_token());
        auto request = openRequest(http, server.url("/x"));
        std::jthread stopper([&stop] {
            std::this_thread::sleep_for(300ms);
            stop.request_stop();
        });
        const auto start = std::chrono::steady_clock::now();
        const Fetched f = finish(*request);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms);
        EXPECT_FALSE(f.received);
    }
}

// bodyEnd is read from the WinHttpCurl object: noResponse before any exchange, then how the last
// body ended; queryContentLength succeeds only when a length was announced.
TEST(WinHttpCurl, TellsHowTheBodyEnded) {
    struct Case {
        const char* name;
        std::u16string verb;
        ScriptedReply reply;
        BodyEnd end;
        bool announced;
    };
    ScriptedReply cut = okReply("0123456789");
    // Closing three bytes early delivers 7 of the 10 announced bytes, which must read as cut
    // short.
    cut.dropAt = cut.bytes.size() - 3;
    ScriptedReply head = okReply("0123456789");
    head.bytes.resize(head.bytes.size() - 10);  // a HEAD answer announces a body it does not send
    const std::vector<Case> cases = {
        {"whole", u"GET", okReply("0123456789"), BodyEnd::complete, true},
        {"head", u"HEAD", head, BodyEnd::complete, true},
        {"closed three bytes early", u"GET", cut, BodyEnd::cutShort, true},
        {"chunked, no length", u"GET",
         ScriptedReply{chunkedResponseBytes(200, {}, {"01234", "56789"})}, BodyEnd::complete,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.enqueue(c.reply);
        const WinHttpCurl http;
        auto request = openRequest(http, server.url("/"), c.verb);
        EXPECT_EQ(http.bodyEnd(), BodyEnd::noResponse);
        const Fetched f = finish(*request);
        ASSERT_TRUE(f.received);
        EXPECT_EQ(http.bodyEnd(), c.end);
        std::uint64_t length = 0;
        EXPECT_EQ(request->queryContentLength(length), c.announced);
        // Length stays 0 when no length was announced, as for the chunked reply.
        EXPECT_EQ(length, c.announced ? 10U : 0U);
        EXPECT_EQ(server.requestCount(), 1U);
    }
}

// Four per-phase time-outs in milliseconds and the overall deadline deadlineOf must give for them.
struct DeadlineCase {
    const char* name;
    std::array<int, 4> timeouts;  // resolve, connect, send, receive
    std::int64_t deadlineMs;
};

TEST(WinHttpCurl, DeadlineIsAllFourTimeoutsTogether) {
    // Summed as 64-bit, 4 * INT_MAX fits without overflow.
    constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
    // Four 1000 ms time-outs give 4000 ms; 0 and -1 both mean no limit and give 120000 ms; four
    // INT_MAX values give 4 * INT_MAX.
    const std::vector<DeadlineCase> cases = {
        {"the fetch's own", {1000, 1000, 1000, 1000}, 4000},
        {"no limits count as WinHttp's defaults", {0, -1, 0, -1}, 120000},
        {"largest", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, 4 * kLargest},
    };
    for (const DeadlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        winhttp_curl::Settings settings;
        settings.resolveMs = c.timeouts[0];
        settings.connectMs = c.timeouts[1];
        settings.sendMs = c.timeouts[2];
        settings.receiveMs = c.timeouts[3];
        EXPECT_EQ(winhttp_curl::deadlineOf(settings).count(), c.deadlineMs);

        LoopbackServer server;
        server.enqueue(okReply("page"));
        const WinHttpCurl http;
        auto request = openRequest(http, server.url("/"));
        // Each set of time-outs, the largest included, must be accepted and still let the fetch
        // complete.
        ASSERT_TRUE(
            request->setTimeouts(c.timeouts[0], c.timeouts[1], c.timeouts[2], c.timeouts[3]));
        EXPECT_EQ(finish(*request).body, "page");
    }
}

TEST(WinHttpCurl, RefusesWhatItCannotDo) {
    const WinHttpCurl http;
    // An access type of 0, and a named proxy with no proxy name, are both refused.
    EXPECT_EQ(http.open(0, u""), nullptr);
    EXPECT_EQ(http.open(WINHTTP_ACCESS_TYPE_NAMED_PROXY, u""), nullptr);
    const auto session = http.open(WINHTTP_ACCESS_TYPE_NO_PROXY, u"");
    ASSERT_NE(session, nullptr);
    // Host names that are empty or hold a path, query, user info, percent escape, space or '#' are
    // refused, as are ports 65536 and -1, while port 0 is accepted.
    EXPECT_EQ(session->connect(u"", 80), nullptr);
    EXPECT_EQ(session->connect(u"evil.test/x?", 80), nullptr);
    EXPECT_EQ(session->connect(u"user@host", 80), nullptr);
    EXPECT_EQ(session->connect(u"host", 65536), nullptr);
    EXPECT_EQ(session->connect(u"host", -1), nullptr);
    EXPECT_EQ(session->connect(u"%00", 80), nullptr);
    EXPECT_EQ(session->connect(u"a b", 80), nullptr);
    EXPECT_EQ(session->connect(u"h#f", 80), nullptr);
    const auto connection = session->connect(u"host", 0);
    ASSERT_NE(connection, nullptr);
    // A verb with a space or CRLF is refused, so it cannot break the request line.
    EXPECT_EQ(connection->openRequest(u"G T", u"/", 0), nullptr);
    EXPECT_EQ(connection->openRequest(u"GET\r\nX:", u"/", 0), nullptr);

    auto request = connection->openRequest(u"GET", u"/", 0);
    ASSERT_NE(request, nullptr);
    // 0 and -1 are accepted, -2 refused.
    EXPECT_TRUE(request->setTimeouts(0, -1, 5000, 5000));
    EXPECT_FALSE(request->setTimeouts(-2, 0, 0, 0));
    // Scheme 2 and target 5 are refused.
    EXPECT_FALSE(request->setCredentials(WINHTTP_AUTH_TARGET_SERVER, 2, u"u", u"p"));
    EXPECT_FALSE(request->setCredentials(5, WINHTTP_AUTH_SCHEME_BASIC, u"u", u"p"));
    struct OptionCase {
        const char* name;
        std::uint32_t option;
        std::uint32_t value;
        bool accepted;
    };
    // For disable, values 1, 2 and 3 are accepted while 0 and 8 are refused; enable accepts 1 but
    // not 2; option 31 is refused.
    for (const OptionCase& c : {
             OptionCase{"disable cookies", WINHTTP_OPTION_DISABLE_FEATURE, 1, true},
             OptionCase{"disable redirects", WINHTTP_OPTION_DISABLE_FEATURE, 2, true},
             OptionCase{"disable both", WINHTTP_OPTION_DISABLE_FEATURE, 3, true},
             OptionCase{"disable nothing", WINHTTP_OPTION_DISABLE_FEATURE, 0, false},
             OptionCase{"disable an unknown feature", WINHTTP_OPTION_DISABLE_FEATURE, 8, false},
             OptionCase{"enable revocation checks", WINHTTP_OPTION_ENABLE_FEATURE, 1, true},
             OptionCase{"enable an unknown feature", WINHTTP_OPTION_ENABLE_FEATURE, 2, false},
             OptionCase{"unknown option", 31, 1, false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(request->setOption(c.option, c.value), c.accepted);
    }
    std::uint32_t length = 0;
    EXPECT_FALSE(request->queryRawHeaders({}, length));  // nothing sent yet
    // The length stays 0 while no response has come.
    EXPECT_EQ(length, 0U);
}

}  // namespace
}  // namespace quorrin
