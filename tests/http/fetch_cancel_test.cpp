#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "http/fetch_winhttp.h"
#include "http/fetch_wininet.h"
#include "platform/net/body_end.h"
#include "platform/net/curl/winhttp_curl.h"
#include "platform/net/curl/wininet_curl.h"
#include "platform/net/fetch_limits.h"
#include "platform/text/literal.h"
#include "tests/support/loopback_server.h"

// A stop request ends either fetch at once wherever it waits, and the fetch
// says it was cancelled. How soon exactly is measured in bench/fetch.cpp;
// here it only has to be far sooner than any time-out of the exchange.
namespace quorrin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every time-out of the exchanges here is a minute or more.
constexpr auto kPromptly = 1s;
// How long the fetch has been waiting when the stop comes.
constexpr auto kStopAfter = 300ms;

struct CancelCase {
    const char* name;
    ScriptedReply reply;
    const char* winHttpStatus;  // as written in the source
    std::string prefix;         // the body kept is a prefix of this
};

void PrintTo(const CancelCase& c, std::ostream* out) {
    *out << c.name;
}

ScriptedReply silentAfter(std::size_t bodyBytes) {
    ScriptedReply reply = okReply("0123456789");
    reply.pauseAt = reply.bytes.size() - 10 + bodyBytes;
    reply.pause = 60s;
    return reply;
}

ScriptedReply flowingEndlessly() {
    ScriptedReply reply = fillerReply(std::nullopt, kEndless);
    reply.trickleAt = reply.bytes.size();
    reply.trickle = 2ms;
    return reply;
}

const std::vector<CancelCase>& cases() {
    static const std::vector<CancelCase> all{
        {"waitingForTheAnswer", ScriptedReply{responseBytes(200, {}, "late"), 60s},
         "712 服务器未响应!", ""},
        {"waitingInsideTheBody", silentAfter(4), "200 OK", "0123"},
        {"whileTheBodyFlows", flowingEndlessly(), "200 OK", std::string(2000, 'x')},
    };
    return all;
}

class FetchCancel : public testing::TestWithParam<CancelCase> {
  protected:
    FetchCancel() { server_.reply("/page", GetParam().reply); }

    // Requests the stop once the fetch has been waiting a while; the time
    // it did so comes back through `stoppedAt`.
    std::jthread stopLater(Clock::time_point& stoppedAt) {
        return std::jthread([this, &stoppedAt] {
            if (server_.waitForRequests(1, 10s)) {
                std::this_thread::sleep_for(kStopAfter);
            }
            stoppedAt = Clock::now();
            stop_.request_stop();
        });
    }

    void expectPrefix(std::string_view kept) const {
        EXPECT_TRUE(GetParam().prefix.starts_with(kept)) << kept.size() << " bytes kept";
    }

    LoopbackServer server_;
    std::stop_source stop_;
};

TEST_P(FetchCancel, WinHttp) {
    const WinHttpCurl winHttp(stop_.get_token());
    Clock::time_point stoppedAt;
    Text status;
    ByteSet body;
    {
        const std::jthread stopper = stopLater(stoppedAt);
        (void)fetchWinHttp(Text(server_.url("/page")), 0, {}, nullptr, nullptr, {}, nullptr, false,
                           {}, {}, {}, {}, {}, 0, nullptr, &status, &body, winHttp);
    }
    EXPECT_LT(Clock::now() - stoppedAt, kPromptly);
    EXPECT_EQ(winHttp.bodyEnd(), BodyEnd::cancelled);
    EXPECT_EQ(status, literalText(GetParam().winHttpStatus));
    expectPrefix(body.view());
}

TEST_P(FetchCancel, WinInet) {
    const WinInetCurl winInet(stop_.get_token());
    Clock::time_point stoppedAt;
    ByteSet body;
    {
        const std::jthread stopper = stopLater(stoppedAt);
        body = fetchWinInet(Text(server_.url("/page")), 0, {}, nullptr, nullptr, nullptr, nullptr,
                            false, nullptr, {}, winInet);
    }
    EXPECT_LT(Clock::now() - stoppedAt, kPromptly);
    EXPECT_EQ(winInet.bodyEnd(), BodyEnd::cancelled);
    expectPrefix(body.view());
}

INSTANTIATE_TEST_SUITE_P(Stopped, FetchCancel, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<CancelCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quorrin
