#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <thread>

#include "platform/net/win32/request_thread.h"

// The thread that runs a WinHttp or WinInet request's blocking calls: the
// caller's waits end by the deadline or a stop request whatever the call
// does, no call starts after one was given up on, and the body read ahead
// stays within its window and is handed out up to where it ended.
namespace quorrin::win32 {
namespace {

using namespace std::chrono_literals;

// Far beyond anything the tests wait for.
constexpr auto kNever = 10min;
// More body bytes than any test reads.
constexpr std::uint64_t kNoBound = std::uint64_t{1} << 40;

// A platform call that blocks until the test lets it go.
class Gate {
  public:
    void wait() const { released_.wait(); }
    void open() { release_.set_value(); }

  private:
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
};

Clock::time_point in(Clock::duration span) {
    return Clock::now() + span;
}

TEST(RequestThread, RunsACallAndWaitsForIt) {
    RequestThread thread{std::stop_token()};
    int calls = 0;
    EXPECT_EQ(thread.run([&] { ++calls; }, in(kNever)), Wait::done);
    EXPECT_EQ(thread.run([&] { ++calls; }, in(kNever)), Wait::done);
    EXPECT_EQ(calls, 2);
}

TEST(RequestThread, GivesUpAtTheDeadlineAndStartsNoCallAfter) {
    auto gate = std::make_shared<Gate>();
    auto calls = std::make_shared<std::atomic<int>>(0);
    {
        RequestThread thread{std::stop_token()};
        const auto start = Clock::now();
        const auto blocked = [gate, calls] {
            ++*calls;
            gate->wait();
        };
        EXPECT_EQ(thread.run(blocked, in(100ms)), Wait::timedOut);
        EXPECT_LT(Clock::now() - start, kNever);
        EXPECT_EQ(thread.run([calls] { ++*calls; }, in(kNever)), Wait::timedOut);
    }  // leaves the blocked call running
    gate->open();
    EXPECT_EQ(calls->load(), 1);
}

TEST(RequestThread, AStopRequestEndsTheWait) {
    auto gate = std::make_shared<Gate>();
    std::stop_source stop;
    {
        RequestThread thread(stop.get_token());
        const std::jthread stopper([&stop] {
            std::this_thread::sleep_for(50ms);
            stop.request_stop();
        });
        EXPECT_EQ(thread.run([gate] { gate->wait(); }, in(kNever)), Wait::stopped);
        EXPECT_EQ(thread.run([] {}, in(kNever)), Wait::stopped);
    }
    gate->open();
}

// A body of endless bytes, read in pieces of at most `piece`.
BodyReader endless(std::shared_ptr<std::atomic<std::size_t>> given, std::size_t piece = 1000) {
    return [given, piece](char* into, std::size_t room) {
        const std::size_t count = std::min(room, piece);
        std::fill_n(into, count, 'x');
        *given += count;
        return BodyRead{true, 0, count};
    };
}

TEST(RequestThread, ReadsAheadNoFurtherThanTheWindow) {
    auto given = std::make_shared<std::atomic<std::size_t>>(0);
    RequestThread thread{std::stop_token()};
    thread.startReading(endless(given), kNoBound);
    while (thread.waitForBody(in(kNever)).ready < RequestThread::kWindow) {
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(50ms);  // time to read more, were it allowed to
    EXPECT_EQ(given->load(), RequestThread::kWindow);

    std::string half(RequestThread::kWindow / 2, '\0');
    EXPECT_EQ(thread.take(half), half.size());
    EXPECT_EQ(half, std::string(half.size(), 'x'));
    while (thread.waitForBody(in(kNever)).ready < RequestThread::kWindow) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(given->load(), RequestThread::kWindow + half.size());
}

TEST(RequestThread, StopsReadingPastItsBound) {
    auto given = std::make_shared<std::atomic<std::size_t>>(0);
    RequestThread thread{std::stop_token()};
    thread.startReading(endless(given, 30), 100);
    std::string all;
    for (;;) {
        const RequestThread::Body body = thread.waitForBody(in(kNever));
        ASSERT_EQ(body.wait, Wait::done);
        if (body.end) {
            EXPECT_TRUE(body.end->ok);
            break;
        }
        std::string piece(body.ready, '\0');
        all += piece.substr(0, thread.take(piece));
    }
    EXPECT_EQ(all.size(), 120U);  // the first read past the bound, and no other
    EXPECT_EQ(given->load(), 120U);
}

struct EndCase {
    const char* name;
    BodyRead last;  // what the reader brings after "abc"
};

TEST(RequestThread, HandsOutEveryByteBeforeTheEnd) {
    for (const EndCase& c : {EndCase{"end of the body", BodyRead{true, 0, 0}},
                             EndCase{"a failed read", BodyRead{false, 10060, 0}}}) {
        SCOPED_TRACE(c.name);
        auto reads = std::make_shared<int>(0);
        RequestThread thread{std::stop_token()};
        thread.startReading(
            [reads, last = c.last](char* into, std::size_t) {
                if ((*reads)++ > 0) {
                    return last;
                }
                std::copy_n("abc", 3, into);
                return BodyRead{true, 0, 3};
            },
            kNoBound);
        std::string got(8, '\0');
        RequestThread::Body body = thread.waitForBody(in(kNever));
        ASSERT_EQ(body.wait, Wait::done);
        // The end may have come already; the bytes still go first.
        EXPECT_EQ(body.end, std::nullopt);
        got.resize(thread.take(got));
        EXPECT_EQ(got, "abc");
        body = thread.waitForBody(in(kNever));
        ASSERT_TRUE(body.end);
        EXPECT_EQ(body.end->ok, c.last.ok);
        EXPECT_EQ(body.end->error, c.last.error);
    }
}

TEST(RequestThread, WhatArrivedComesAtOnceButNothingAfterAStop) {
    auto gate = std::make_shared<Gate>();
    std::stop_source stop;
    {
        RequestThread thread(stop.get_token());
        auto reads = std::make_shared<int>(0);
        thread.startReading(
            [gate, reads](char* into, std::size_t) {
                if ((*reads)++ == 0) {
                    std::copy_n("0123", 4, into);
                    return BodyRead{true, 0, 4};
                }
                gate->wait();  // a server gone silent
                return BodyRead{true, 0, 0};
            },
            kNoBound);
        EXPECT_EQ(thread.waitForBody(in(kNever)).ready, 4U);
        std::string two(2, '\0');
        EXPECT_EQ(thread.take(two), 2U);
        EXPECT_EQ(thread.waitForBody(in(10ms)).ready, 2U);  // what is there comes at once
        stop.request_stop();
        EXPECT_EQ(thread.waitForBody(in(kNever)).wait, Wait::stopped);
    }
    gate->open();
}

TEST(RequestThread, WaitsNoLongerThanTheDeadlineForTheFirstByte) {
    auto gate = std::make_shared<Gate>();
    {
        RequestThread thread{std::stop_token()};
        thread.startReading(
            [gate](char*, std::size_t) {
                gate->wait();
                return BodyRead{true, 0, 0};
            },
            kNoBound);
        EXPECT_EQ(thread.waitForBody(in(50ms)).wait, Wait::timedOut);
    }
    gate->open();
}

}  // namespace
}  // namespace quorrin::win32
