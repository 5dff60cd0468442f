#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "bench/bare_curl.h"
#include "bench/median.h"
#include "bench/run_benchmarks.h"
#include "bench/steady_heap.h"
#include "bench/utf8_page.h"
#include "http/fetch_winhttp.h"
#include "http/fetch_wininet.h"
#include "platform/net/curl/winhttp_curl.h"
#include "platform/net/curl/wininet_curl.h"
#include "tests/support/loopback_server.h"

// A 1 MB page from the loopback server, through fetchWinInet and through a
// bare libcurl easy transfer, so the cost of the WinInet layer (header block,
// buffering, 1024-byte chunked read) shows as the ratio of the two; and a
// 1 MB UTF-8 page that declares its charset, through fetchWinHttp (decode to
// code page 936 included) and through the same bare transfer, apart and in
// turn; and how soon either fetch returns once it is told to stop.
namespace quorrin {
namespace {

constexpr std::size_t kPageSize = 1U << 20;

// The same scripted pages for every request; set up outside the timed loop.
void servePage(LoopbackServer& server) {
    server.reply("/page", okReply(std::string(kPageSize, 'p'), {"Content-Type: text/html"}));
    server.reply("/utf8", okReply(bench::utf8Page(kPageSize), {"Content-Type: text/html"}));
}

bool fetchBare(const std::string& url) {
    const std::optional<std::string> page = bench::bareCurlGet(url);
    benchmark::DoNotOptimize(page);
    return page && page->size() == kPageSize;
}

bool fetchDecoded(const Text& url) {
    ByteSet body;
    const Text page = fetchWinHttp(url, 0, {}, nullptr, nullptr, {}, nullptr, false, {}, {}, {}, {},
                                   {}, 0, nullptr, nullptr, &body);
    benchmark::DoNotOptimize(page.c_str());
    return body.length() == static_cast<int>(kPageSize) && !page.empty();
}

void fetchWinInetPage(benchmark::State& state) {
    LoopbackServer server;
    servePage(server);
    const Text url(server.url("/page"));
    for (auto _ : state) {
        Text cookies;
        Text extraHeaders;
        const ByteSet page = fetchWinInet(url, 0, {}, &cookies, nullptr, &extraHeaders);
        if (page.length() != static_cast<int>(kPageSize)) {
            state.SkipWithError("short page");
            break;
        }
        benchmark::DoNotOptimize(page.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageSize));
}
BENCHMARK(fetchWinInetPage)->Unit(benchmark::kMillisecond);

void fetchWinHttpUtf8Page(benchmark::State& state) {
    LoopbackServer server;
    servePage(server);
    const Text url(server.url("/utf8"));
    for (auto _ : state) {
        if (!fetchDecoded(url)) {
            state.SkipWithError("short page");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageSize));
}
BENCHMARK(fetchWinHttpUtf8Page)->Unit(benchmark::kMillisecond);

// Argument 0: the plain page; 1: the UTF-8 page.
void bareCurlPage(benchmark::State& state) {
    LoopbackServer server;
    servePage(server);
    const std::string url = server.url(state.range(0) == 0 ? "/page" : "/utf8");
    for (auto _ : state) {
        if (!fetchBare(url)) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageSize));
}
BENCHMARK(bareCurlPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The UTF-8 page through fetchWinHttp and through the bare transfer in
// turn, the order alternating: `ratio` is the median of the iterations'
// paired ratios of wall time (a burst of load from elsewhere on a shared
// machine lands on one side of one pair), `totalRatio` the ratio of the sums.
void fetchWinHttpAgainstBareCurl(benchmark::State& state) {
    LoopbackServer server;
    servePage(server);
    const std::string url = server.url("/utf8");
    const Text textUrl(url);
    std::vector<double> ratios;
    double fetchSeconds = 0;
    double bareSeconds = 0;
    bool fetchFirst = false;
    for (auto _ : state) {
        fetchFirst = !fetchFirst;
        double lap[2] = {0, 0};  // fetchWinHttp, bare
        for (int side = 0; side < 2; ++side) {
            const bool fetchSide = (side == 0) == fetchFirst;
            const auto start = std::chrono::steady_clock::now();
            const bool ok = fetchSide ? fetchDecoded(textUrl) : fetchBare(url);
            lap[fetchSide ? 0 : 1] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!ok) {
                state.SkipWithError("a transfer failed");
                return;
            }
        }
        fetchSeconds += lap[0];
        bareSeconds += lap[1];
        ratios.push_back(lap[0] / lap[1]);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["fetchWinHttp_ms"] = fetchSeconds / iterations * 1e3;
    state.counters["bareCurl_ms"] = bareSeconds / iterations * 1e3;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["totalRatio"] = fetchSeconds / bareSeconds;
}
BENCHMARK(fetchWinHttpAgainstBareCurl)->Unit(benchmark::kMillisecond)->UseRealTime();

// How soon a fetch returns once a stop is requested while it waits, the
// median over the iterations (`stop_to_return_ms`; the target is 100 ms).
// Argument 0: waiting for an answer that is not coming; 1: waiting inside a
// body that stopped flowing.
template <typename Fetch>
void measureStop(benchmark::State& state, const Fetch& fetch) {
    using namespace std::chrono_literals;
    LoopbackServer server;
    ScriptedReply reply = okReply("0123456789");
    if (state.range(0) == 0) {
        reply.delay = 60s;
    } else {
        reply.pauseAt = reply.bytes.size() - 6;
        reply.pause = 60s;
    }
    server.reply("/late", reply);
    const Text url(server.url("/late"));
    std::vector<double> latencies;
    for (auto _ : state) {
        std::stop_source stop;
        std::chrono::steady_clock::time_point stoppedAt;
        std::jthread stopper([&, expected = latencies.size() + 1] {
            if (server.waitForRequests(expected, 10s)) {
                std::this_thread::sleep_for(50ms);
            }
            stoppedAt = std::chrono::steady_clock::now();
            stop.request_stop();
        });
        fetch(url, stop.get_token());
        stopper.join();
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stoppedAt)
                .count());
    }
    state.counters["stop_to_return_ms"] = bench::median(latencies);
}

void stopWinHttp(benchmark::State& state) {
    measureStop(state, [](const Text& url, std::stop_token stop) {
        Text status;
        benchmark::DoNotOptimize(fetchWinHttp(url, 0, {}, nullptr, nullptr, {}, nullptr, false, {},
                                              {}, {}, {}, {}, 0, nullptr, &status, nullptr,
                                              WinHttpCurl(std::move(stop))));
    });
}
BENCHMARK(stopWinHttp)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void stopWinInet(benchmark::State& state) {
    measureStop(state, [](const Text& url, std::stop_token stop) {
        benchmark::DoNotOptimize(fetchWinInet(url, 0, {}, nullptr, nullptr, nullptr, nullptr, false,
                                              nullptr, {}, WinInetCurl(std::move(stop))));
    });
}
BENCHMARK(stopWinInet)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quorrin

int main(int argc, char** argv) {
    quorrin::bench::keepFreedMemory();
    return quorrin::bench::runBenchmarks(argc, argv);
}
