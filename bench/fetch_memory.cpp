#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "bench/run_benchmarks.h"
#include "http/fetch_winhttp.h"
#include "http/fetch_wininet.h"
#include "platform/net/curl/winhttp_curl.h"
#include "platform/net/curl/wininet_curl.h"
#include "tests/support/loopback_server.h"

// The heap a fetch takes for a body of tens of megabytes, through each
// fetcher: the peak of the bytes held by the process above what it held
// before the fetch, over the body's size (`peak_over_body`). Once is the
// body itself, held by the caller; the rest is what the fetch needed on the
// way. Every operator new of the program and every allocation of libcurl is
// counted; the server's reply is made as it goes out and costs it a few
// kilobytes.
//
// First argument 1: the response announces its length; 0: it does not, and
// the body runs until the connection closes. Second: the body's size in
// megabytes (10^6 bytes). A body read into a buffer that doubles as it grows
// costs the most just past a doubling and the least just before one, so two
// sizes are measured: 50, and 34, just past 2^25 bytes, a step of a buffer
// doubled from 1024 bytes.
namespace quorrin {
namespace {

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void counted(void* block) {
    if (block == nullptr) {
        return;
    }
    const auto size = static_cast<std::int64_t>(malloc_usable_size(block));
    const std::int64_t now = liveBytes.fetch_add(size) + size;
    std::int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void uncounted(void* block) {
    if (block != nullptr) {
        liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)));
    }
}

// Kept out of line: inlined into the replaced operators below, GCC takes
// the free() of a block from operator new for a mismatch.
[[gnu::noinline]] void* countedMalloc(std::size_t size) {
    void* block = std::malloc(size);
    counted(block);
    return block;
}

[[gnu::noinline]] void countedFree(void* block) {
    uncounted(block);
    std::free(block);
}

void* countedRealloc(void* block, std::size_t size) {
    uncounted(block);
    void* grown = std::realloc(block, size);
    counted(grown != nullptr ? grown : block);
    return grown;
}

char* countedStrdup(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(countedMalloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

void* countedCalloc(std::size_t count, std::size_t size) {
    void* block = std::calloc(count, size);
    counted(block);
    return block;
}

constexpr std::uint64_t kMegabyte = 1'000'000;

// Runs `fetch` and answers the peak of the heap above its level before,
// over `bodySize`.
template <typename Fetch>
double peakOverBody(std::uint64_t bodySize, const Fetch& fetch) {
    const std::int64_t before = liveBytes.load();
    peakBytes.store(before);
    fetch();
    return static_cast<double>(peakBytes.load() - before) / static_cast<double>(bodySize);
}

ScriptedReply body(bool announced, std::uint64_t bodySize) {
    return fillerReply(announced ? std::optional<std::uint64_t>(bodySize) : std::nullopt, bodySize);
}

// The worst peak over the iterations of `fetch`, which fetches the address
// it is given and answers the page.
template <typename Fetch>
void measurePeak(benchmark::State& state, const Fetch& fetch) {
    const auto bodySize = static_cast<std::uint64_t>(state.range(1)) * kMegabyte;
    LoopbackServer server;
    server.reply("/big", body(state.range(0) == 1, bodySize));
    const Text url(server.url("/big"));
    double worst = 0;
    for (auto _ : state) {
        worst = std::max(worst, peakOverBody(bodySize, [&] {
                             const auto page = fetch(url);
                             if (static_cast<std::uint64_t>(page.length()) != bodySize) {
                                 state.SkipWithError("short page");
                             }
                         }));
    }
    state.counters["peak_over_body"] = worst;
}

void fetchWinHttpMemory(benchmark::State& state) {
    measurePeak(state, [](const Text& url) {
        Text status;
        return fetchWinHttp(url, 0, {}, nullptr, nullptr, {}, nullptr, false, {}, {}, {}, {}, {}, 0,
                            nullptr, &status, nullptr, WinHttpCurl());
    });
}
BENCHMARK(fetchWinHttpMemory)
    ->ArgsProduct({{1, 0}, {50, 34}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void fetchWinInetMemory(benchmark::State& state) {
    measurePeak(state, [](const Text& url) {
        return fetchWinInet(url, 0, {}, nullptr, nullptr, nullptr, nullptr, false, nullptr, {},
                            WinInetCurl());
    });
}
BENCHMARK(fetchWinInetMemory)
    ->ArgsProduct({{1, 0}, {50, 34}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace quorrin

void* operator new(std::size_t size) {
    void* block = quorrin::countedMalloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void operator delete(void* block) noexcept {
    quorrin::countedFree(block);
}

void operator delete[](void* block) noexcept {
    quorrin::countedFree(block);
}

void operator delete(void* block, std::size_t) noexcept {
    quorrin::countedFree(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    quorrin::countedFree(block);
}

int main(int argc, char** argv) {
    // Before anything else starts libcurl, so that its blocks are counted too.
    if (curl_global_init_mem(CURL_GLOBAL_ALL, quorrin::countedMalloc, quorrin::countedFree,
                             quorrin::countedRealloc, quorrin::countedStrdup,
                             quorrin::countedCalloc) != CURLE_OK) {
        return 1;
    }
    return quorrin::bench::runBenchmarks(argc, argv);
}
