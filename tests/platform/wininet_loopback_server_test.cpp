/*
 * Drives LoopbackServer with a plain libcurl easy handle. get sends one request with an extra
 * X-Probe header, as a form POST when given a body, and reports the libcurl code, the HTTP status
 * and the body. The tests check what the server records, how queued and per-path replies are
 * picked, and how scripted replies delay, trickle, drop, reset or pad the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl/curl_holder.h"
#include "tests/support/loopback_server.h"

// The loopback server the WinInet and WinHttp tests stand on, driven by a
// bare libcurl transfer.
namespace quorrin {
namespace {

// This is the libcurl write callback. It appends each piece to the string given as write data and
// returns the full size, since any other count makes libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

struct Transfer {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

Transfer get(const std::string& url, const char* postBody = nullptr) {
    Transfer result;
    const CurlHolder curl;
    CurlSlist headers;
    headers.append("X-Probe: 1");
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.body);
    // A 5-second limit bounds each transfer, so a reply that never ends fails the test instead of
    // hanging it.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, 5000L);
    if (postBody != nullptr) {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, postBody);
    }
    result.code = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
    return result;
}

TEST(LoopbackServer, RecordsTheRequestAsReceived) {
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    server.reply("/form", okReply("done"));
    const Transfer t = get(server.url("/form?k=v"), "a=1&b=2");
    EXPECT_EQ(t.code, CURLE_OK);
    EXPECT_EQ(t.body, "done");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1U);
    const RecordedRequest& r = requests[0];
    EXPECT_EQ(r.requestLine, "POST /form?k=v HTTP/1.1");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/form?k=v");
    // The block holds the header lines in arrival order, without the request line or the closing
    // empty line. raw is those parts rejoined with the body.
    EXPECT_EQ(r.headerBlock, "Host: 127.0.0.1:" + std::to_string(server.port()) +
                                 "\r\nAccept: */*\r\nX-Probe: 1\r\nContent-Length: 7\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\n");
    EXPECT_EQ(r.body, "a=1&b=2");
    EXPECT_EQ(r.raw, r.requestLine + "\r\n" + r.headerBlock + "\r\n" + r.body);
    EXPECT_EQ(r.header("x-probe"), "1");
    EXPECT_EQ(r.header("Cookie"), std::nullopt);
}

TEST(LoopbackServer, QueueServesUnhandledPathsInOrderThen404) {
    LoopbackServer server;
    server.enqueue(okReply("first"));
    // Queued replies serve paths that have no reply of their own, one entry per request, in order.
    // Once the queue is empty the server answers 404.
    server.enqueue(
        ScriptedReply{responseBytes(500, {}, "second"), {}, kWholeReply, {}, kWholeReply});
    const Transfer a = get(server.url("/a"));
    const Transfer b = get(server.url("/b"));
    const Transfer c = get(server.url("/c"));
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "first");
    EXPECT_EQ(b.status, 500);
    EXPECT_EQ(b.body, "second");
    EXPECT_EQ(c.status, 404);
    EXPECT_EQ(server.requestCount(), 3U);
}

TEST(LoopbackServer, DroppedConnectionCutsTheBody) {
    LoopbackServer server;
    ScriptedReply reply = okReply(std::string(1000, 'x'));
    // Dropping 400 bytes before the end leaves 600 of the 1000 body bytes, which libcurl reports
    // as a partial file.
    reply.dropAt = reply.bytes.size() - 400;
    server.reply("/drop", reply);
    const Transfer t = get(server.url("/drop"));
    EXPECT_EQ(t.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(t.body, std::string(600, 'x'));
}

TEST(LoopbackServer, ChunkedBodyAndPauseArriveWhole) {
    LoopbackServer server;
    // Neither the 50 ms pauses from byte 20 on nor the empty middle piece may change the joined
    // body, abcde.
    ScriptedReply reply{chunkedResponseBytes(200, {}, {"ab", "", "cde"}),
                        {},
                        20,
                        std::chrono::milliseconds(50),
                        kWholeReply};
    server.reply("/chunks", reply);
    const Transfer t = get(server.url("/chunks"));
    EXPECT_EQ(t.code, CURLE_OK);
    EXPECT_EQ(t.body, "abcde");
}

struct HostileCase {
    const char* name;
    ScriptedReply reply;
    CURLcode code;
    std::size_t bodySize;
    std::chrono::milliseconds atLeast;  // how long the reply takes, at the least
};

TEST(LoopbackServer, ScriptsHostileReplies) {
    using std::chrono::milliseconds;
    // bytes holds only what precedes the filler, so the drop comes 300000 filler bytes in. With no
    // length announced, libcurl takes the close as the end and reports CURLE_OK.
    ScriptedReply endless = fillerReply(std::nullopt, kEndless);
    endless.dropAt = endless.bytes.size() + 300000;
    ScriptedReply trickle = okReply("abcd");
    // Each of the last two bytes waits 100 ms, so the transfer takes at least 200 ms yet
    // completes.
    trickle.trickleAt = trickle.bytes.size() - 2;
    trickle.trickle = milliseconds(100);
    ScriptedReply reset = okReply(std::string(1000, 'r'));
    reset.dropAt = reset.bytes.size() - 500;
    // A reset instead of an orderly close makes libcurl report a receive error after the 500 bytes
    // already read.
    reset.reset = true;
    const std::vector<HostileCase> cases = {
        {"filler after an announced length", fillerReply(100000, 100000), CURLE_OK, 100000,
         milliseconds(0)},
        {"endless filler, cut by a drop", endless, CURLE_OK, 300000, milliseconds(0)},
        {"last two bytes trickle", trickle, CURLE_OK, 4, milliseconds(200)},
        {"reset after half the body", reset, CURLE_RECV_ERROR, 500, milliseconds(0)},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.reply("/h", c.reply);
        const auto begin = std::chrono::steady_clock::now();
        const Transfer t = get(server.url("/h"));
        EXPECT_GE(std::chrono::steady_clock::now() - begin, c.atLeast);
        EXPECT_EQ(t.code, c.code);
        EXPECT_EQ(t.body.size(), c.bodySize);
    }
}

TEST(LoopbackServer, NothingListensOnAClosedPort) {
    const Transfer t = get("http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/");
    EXPECT_EQ(t.code, CURLE_COULDNT_CONNECT);
}

TEST(LoopbackServer, StopsWhileAReplyIsDelayed) {
    LoopbackServer server;
    server.reply("/slow", ScriptedReply{responseBytes(200, {}, "late"),
                                        std::chrono::seconds(30),
                                        kWholeReply,
                                        {},
                                        kWholeReply});
    // The client runs on its own thread because it blocks on the 30 s delay. stop must return
    // within 2 s, ending that wait so the join can finish.
    std::thread client([&] { (void)get(server.url("/slow")); });
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    const auto begin = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    client.join();
}

}  // namespace
}  // namespace quorrin
