#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "http/fetch_winhttp.h"
#include "http/fetch_wininet.h"
#include "platform/net/curl/winhttp_curl.h"
#include "platform/net/curl/wininet_curl.h"
#include "platform/text/literal.h"
#include "tests/support/loopback_server.h"

// Arguments that once reached the wire in a form the caller did not mean:
// a host that libcurl would read as another one, a line break inside a
// header line, a time-out too large for its arithmetic.
namespace quorrin {
namespace {

struct HostCase {
    const char* name;
    std::string address;  // "PORT" stands for the server's port
};

// Each address, read the way libcurl reads an address, would reach the
// loopback server; WinInet reads its host as the text before the port.
TEST(FetchWinInetHost, HostThatIsNoHostReachesNoServer) {
    const std::vector<HostCase> cases = {
        {"user information", "http://someone@127.0.0.1:PORT/page"},
        {"query in the host", "http://127.0.0.1?x=1:PORT/page"},
        {"fragment in the host", "http://127.0.0.1#x:PORT/page"},
        {"space in the host", "http://127.0.0.1 :PORT/page"},
    };
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.reply("/page", okReply("reached"));
        std::string address = c.address;
        address.replace(address.find("PORT"), 4, std::to_string(server.port()));
        const WinInetCurl winInet;
        Text headers = "old";
        const ByteSet body = fetchWinInet(Text(address), 0, {}, nullptr, nullptr, nullptr, &headers,
                                          false, nullptr, {}, winInet);
        EXPECT_EQ(body, ByteSet());
        EXPECT_EQ(headers, Text());
        EXPECT_EQ(winInet.bodyEnd(), BodyEnd::noResponse);
        EXPECT_EQ(server.requestCount(), 0U);
    }
}

TEST(FetchLineBreaks, ALineBreakInsideAHeaderLineSendsNothing) {
    for (const char* extra : {"X-A: 1\nInjected: 2", "X-A: 1\rInjected: 2", "X-A\n: 1"}) {
        SCOPED_TRACE(testing::PrintToString(extra));
        LoopbackServer server;
        server.reply("/page", okReply("reached"));
        Text status;
        const Text page = fetchWinHttp(Text(server.url("/page")), 0, {}, nullptr, nullptr, extra,
                                       nullptr, false, {}, {}, {}, {}, {}, 0, nullptr, &status);
        EXPECT_EQ(page, Text());
        EXPECT_EQ(status, literalText("710 设置协议头失败!"));

        Text extraHeaders = extra;
        const ByteSet body = fetchWinInet(Text(server.url("/page")), 0, {}, nullptr, nullptr,
                                          &extraHeaders, nullptr, false, nullptr, {});
        EXPECT_EQ(body, ByteSet());
        EXPECT_EQ(server.requestCount(), 0U);
    }
}

TEST(FetchWinHttpTimeout, AnyNumberOfSecondsFitsTheArithmetic) {
    for (const int seconds : {2147483, 2147484, INT_MAX, -1, INT_MIN}) {
        SCOPED_TRACE(seconds);
        LoopbackServer server;
        server.reply("/page", okReply("page"));
        Text status;
        const Text page =
            fetchWinHttp(Text(server.url("/page")), 0, {}, nullptr, nullptr, {}, nullptr, false, {},
                         {}, {}, {}, {}, seconds, nullptr, &status);
        EXPECT_EQ(page, Text("page"));
        EXPECT_EQ(status, Text("200 OK"));
    }
}

}  // namespace
}  // namespace quorrin
