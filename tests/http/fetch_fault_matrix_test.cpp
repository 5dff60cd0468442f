#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "http/fetch_winhttp.h"
#include "http/fetch_wininet.h"
#include "platform/net/body_end.h"
#include "platform/net/curl/winhttp_curl.h"
#include "platform/net/curl/wininet_curl.h"
#include "platform/net/fetch_limits.h"
#include "platform/text/literal.h"
#include "tests/support/loopback_server.h"
#include "tests/support/loopback_server_tls.h"

// Both fetchers against a hostile server, one row a behaviour: every call
// ends within its deadline, keeps no more than a fetch may, gives what the
// fetcher gives for that failure and tells how the body ended.
namespace quorrin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short time-outs keep the slow rows quick: WinHttp waits at most a second
// for each step and four for the exchange; WinInet's deadline is injected.
constexpr int kTimeoutSeconds = 1;
constexpr auto kWinHttpDeadline = 4s;
constexpr auto kWinInetTestDeadline = 1500ms;
// Room for a loaded machine and the sanitizers on top of a deadline.
constexpr auto kSlack = 4s;

const std::string kTen = "0123456789";

// What the servers of one row are.
struct Stage {
    LoopbackServer server;
    std::optional<SelfSignedTlsServer> tls;
};

// Scripts the stage and answers the address to fetch.
using Script = std::function<std::string(Stage&)>;

enum class Kept {
    exactly,       // the body bytes kept are `body`
    aPrefix,       // a prefix of `body`, however far a slow server got
    nearTheLimit,  // close to kMaxBodyBytes, never past it
};

struct Outcome {
    BodyEnd end;
    std::string body;
    Kept kept = Kept::exactly;
    std::size_t requests = 1;  // how many reach the loopback server
};

struct Row {
    const char* name;
    Script script;
    const char* winHttpStatus;  // the WinHttp fetch's status text, as written in the source
    Outcome winHttp;
    Outcome winInet;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

std::string headOf(const std::string& response) {
    return response.substr(0, response.find("\r\n\r\n") + 4);
}

// A reply of `kTen` whose connection does something after `bodyBytes` of it.
ScriptedReply tenBytes(const std::function<void(ScriptedReply&, std::size_t)>& change) {
    ScriptedReply reply = okReply(kTen);
    change(reply, headOf(reply.bytes).size());
    return reply;
}

Script serving(ScriptedReply reply) {
    return [reply = std::move(reply)](Stage& stage) {
        stage.server.reply("/page", reply);
        return stage.server.url("/page");
    };
}

Script redirectingTo(std::string location) {
    return [location = std::move(location)](Stage& stage) {
        stage.server.reply("/page", redirectReply(location));
        return stage.server.url("/page");
    };
}

std::string manyHeaderLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("X-Line-" + std::to_string(i) + ": v");
    }
    return responseBytes(200, lines, "ok");
}

const std::string kGzip(
    "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xB3\xC9\x28\xC9\xCD\xB1\x4B\x54\x48\xAF\xCA\x2C"
    "\x50\x28\x48\x4C\x4F\xB5\xD1\x07\x8B\x00\x00\xA1\x83\x86\x40\x18\x00\x00\x00",
    41);

const char* const kOk = "200 OK";
const char* const kNoAnswer = "712 服务器未响应!";
const char* const kNotSent = "711 发送请求失败!";

const std::vector<Row>& rows() {
    static const std::vector<Row> all{
        {"neverAnswers",
         serving(ScriptedReply{responseBytes(200, {}, kTen), 60s}),
         kNoAnswer,
         {BodyEnd::timedOut, ""},
         {BodyEnd::timedOut, ""}},
        {"headersThenSilence",
         serving(tenBytes([](ScriptedReply& r, std::size_t head) {
             r.pauseAt = head;
             r.pause = 60s;
         })),
         kOk,
         {BodyEnd::timedOut, ""},
         {BodyEnd::timedOut, ""}},
        {"silenceMidBody",
         serving(tenBytes([](ScriptedReply& r, std::size_t head) {
             r.pauseAt = head + 4;
             r.pause = 60s;
         })),
         kOk,
         {BodyEnd::timedOut, "0123"},
         {BodyEnd::timedOut, "0123"}},
        {"oneByteASecond",
         serving(tenBytes([](ScriptedReply& r, std::size_t head) {
             r.trickleAt = head;
             r.trickle = 1s;
         })),
         kOk,
         {BodyEnd::timedOut, kTen, Kept::aPrefix},
         {BodyEnd::timedOut, kTen, Kept::aPrefix}},
        {"endlessBody",
         serving(fillerReply(std::nullopt, kEndless)),
         kOk,
         {BodyEnd::overLimit, "", Kept::nearTheLimit},
         {BodyEnd::overLimit, ""}},
        {"announcedBodyOverTheLimit",
         serving(fillerReply(std::uint64_t{10} << 30, std::uint64_t{1} << 20)),
         kOk,
         {BodyEnd::overLimit, ""},
         {BodyEnd::overLimit, ""}},
        {"hugeHeaderLine",
         serving(ScriptedReply{responseBytes(200, {"X-Huge: " + std::string(200000, 'h')}, kTen)}),
         kNoAnswer,
         {BodyEnd::noResponse, ""},
         {BodyEnd::noResponse, ""}},
        {"thousandsOfHeaderLines",
         serving(ScriptedReply{manyHeaderLines(5000)}),
         kOk,
         {BodyEnd::complete, "ok"},
         {BodyEnd::complete, "ok"}},
        {"headerBlockOverTheLimit",
         serving(ScriptedReply{manyHeaderLines(20000)}),
         kNoAnswer,
         {BodyEnd::overLimit, ""},
         {BodyEnd::overLimit, ""}},
        // libcurl follows ten redirects, then gives up.
        {"redirectLoop",
         redirectingTo("/page"),
         kNoAnswer,
         {BodyEnd::noResponse, "", Kept::exactly, 11},
         {BodyEnd::noResponse, "", Kept::exactly, 11}},
        {"redirectToAFile",
         redirectingTo("file:///etc/passwd"),
         kNoAnswer,
         {BodyEnd::noResponse, ""},
         {BodyEnd::noResponse, ""}},
        {"redirectToFtp",
         redirectingTo("ftp://127.0.0.1/pub/file"),
         kNoAnswer,
         {BodyEnd::noResponse, ""},
         {BodyEnd::noResponse, ""}},
        {"redirectToAnotherScheme",
         redirectingTo("gopher://127.0.0.1/1"),
         kNoAnswer,
         {BodyEnd::noResponse, ""},
         {BodyEnd::noResponse, ""}},
        {"resetMidBody",
         serving(tenBytes([](ScriptedReply& r, std::size_t head) {
             r.dropAt = head + 4;
             r.reset = true;
         })),
         kOk,
         {BodyEnd::cutShort, "0123"},
         {BodyEnd::cutShort, "0123"}},
        {"closeMidBody",
         serving(tenBytes([](ScriptedReply& r, std::size_t head) { r.dropAt = head + 4; })),
         kOk,
         {BodyEnd::cutShort, "0123"},
         {BodyEnd::cutShort, "0123"}},
        {"badChunk",
         serving(ScriptedReply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                               "5\r\nhello\r\nzz\r\nworld\r\n0\r\n\r\n"}),
         kOk,
         {BodyEnd::cutShort, "hello"},
         {BodyEnd::cutShort, "hello"}},
        {"chunkedBodyWithoutItsLastChunk",
         serving(ScriptedReply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                               "5\r\nhello\r\n"}),
         kOk,
         {BodyEnd::cutShort, "hello"},
         {BodyEnd::cutShort, "hello"}},
        {"garbageInsteadOfHttp",
         serving(ScriptedReply{std::string("\0\xFFgarbage\r\n\r\n", 13)}),
         kNoAnswer,
         {BodyEnd::noResponse, ""},
         {BodyEnd::noResponse, ""}},
        {"noStatusLine",
         serving(ScriptedReply{"Content-Type: text/html\r\nContent-Length: 2\r\n\r\nok"}),
         kNoAnswer,
         {BodyEnd::noResponse, ""},
         {BodyEnd::noResponse, ""}},
        // Nothing asks for compression, so the bytes come as they were sent.
        {"gzipBody",
         serving(okReply(kGzip, {"Content-Encoding: gzip"})),
         kOk,
         {BodyEnd::complete, kGzip},
         {BodyEnd::complete, kGzip}},
        {"unknownCharsetName",
         serving(okReply("<meta charset=x-no-such-set>\xD6\xD0")),
         kOk,
         {BodyEnd::complete, "<meta charset=x-no-such-set>\xD6\xD0"},
         {BodyEnd::complete, "<meta charset=x-no-such-set>\xD6\xD0"}},
        {"absurdCharsetName",
         serving(okReply("<meta charset=" + std::string(900, 'z') + "-8>\xD6\xD0")),
         kOk,
         {BodyEnd::complete, "<meta charset=" + std::string(900, 'z') + "-8>\xD6\xD0"},
         {BodyEnd::complete, "<meta charset=" + std::string(900, 'z') + "-8>\xD6\xD0"}},
        {"nothingListens",
         [](Stage&) { return "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/"; },
         kNotSent,
         {BodyEnd::noResponse, "", Kept::exactly, 0},
         {BodyEnd::noResponse, "", Kept::exactly, 0}},
        {"selfSignedCertificate",
         [](Stage& stage) {
             stage.tls.emplace();
             return stage.tls->url("/");
         },
         kNotSent,
         {BodyEnd::noResponse, "", Kept::exactly, 0},
         {BodyEnd::noResponse, "", Kept::exactly, 0}},
        // WinHttp passes the user information over, as its address cracking
        // does; WinInet would hand "user@127.0.0.1" to the network, which
        // resolves no such host.
        {"userInformationInTheHost",
         [](Stage& stage) {
             stage.server.reply("/page", okReply(kTen));
             return "http://user@127.0.0.1:" + std::to_string(stage.server.port()) + "/page";
         },
         kOk,
         {BodyEnd::complete, kTen},
         {BodyEnd::noResponse, "", Kept::exactly, 0}},
    };
    return all;
}

class FaultMatrix : public testing::TestWithParam<Row> {
  protected:
    // Scripts the row's stage; false when its server could not come up.
    bool setUpStage() {
        url_ = GetParam().script(stage_);
        return !stage_.tls || stage_.tls->listening();
    }

    // The body bytes kept and the requests the server saw.
    void expectKept(const Outcome& expected, std::string_view kept) const {
        EXPECT_EQ(stage_.server.requestCount(), expected.requests);
        EXPECT_LE(kept.size(), kMaxBodyBytes);
        switch (expected.kept) {
            case Kept::exactly:
                EXPECT_EQ(kept, expected.body);
                break;
            case Kept::aPrefix:
                EXPECT_LT(kept.size(), expected.body.size());
                EXPECT_TRUE(expected.body.starts_with(kept)) << kept;
                break;
            case Kept::nearTheLimit:
                EXPECT_GT(kept.size(), kMaxBodyBytes - 2 * CurlTransfer::kWindow);
                break;
        }
    }

    Stage stage_;
    std::string url_;
};

TEST_P(FaultMatrix, WinHttp) {
    if (!setUpStage()) {
        GTEST_SKIP() << "no https test server: the openssl tool is missing";
    }
    const WinHttpCurl winHttp;
    Text status;
    Text headers;
    ByteSet body;
    const auto start = Clock::now();
    const Text page = fetchWinHttp(Text(url_), 0, {}, nullptr, nullptr, {}, &headers, false, {}, {},
                                   {}, {}, {}, kTimeoutSeconds, nullptr, &status, &body, winHttp);
    EXPECT_LT(Clock::now() - start, kWinHttpDeadline + kSlack);
    EXPECT_EQ(winHttp.bodyEnd(), GetParam().winHttp.end);
    EXPECT_EQ(status, literalText(GetParam().winHttpStatus));
    expectKept(GetParam().winHttp, body.view());
    EXPECT_EQ(page, Text(body.view()));  // no page of the matrix declares a set it can decode
    EXPECT_LE(static_cast<std::size_t>(headers.length()), kMaxHeaderBytes);
}

TEST_P(FaultMatrix, WinInet) {
    if (!setUpStage()) {
        GTEST_SKIP() << "no https test server: the openssl tool is missing";
    }
    const WinInetCurl winInet(std::stop_token(), kWinInetTestDeadline);
    Text headers;
    const auto start = Clock::now();
    const ByteSet body = fetchWinInet(Text(url_), 0, {}, nullptr, nullptr, nullptr, &headers, false,
                                      nullptr, {}, winInet);
    EXPECT_LT(Clock::now() - start, kWinInetTestDeadline + kSlack);
    EXPECT_EQ(winInet.bodyEnd(), GetParam().winInet.end);
    expectKept(GetParam().winInet, body.view());
    EXPECT_LE(static_cast<std::size_t>(headers.length()), kMaxHeaderBytes);
}

INSTANTIATE_TEST_SUITE_P(Hostile, FaultMatrix, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace quorrin
