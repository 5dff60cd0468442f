#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>

// A thread of its own for the blocking calls of one request: sending,
// waiting for the response and reading the body, which it reads ahead into
// a window of at most kWindow bytes. The request's caller waits for a call
// or for body bytes only until a stop is requested or the request's
// deadline passes, however long the platform would block; what arrived
// before stays readable. A call given up on is ended by closing its
// handle, the platform's own way of cancelling a blocked call (under wine
// it runs on to the platform's time-out instead), so a call may touch only
// what it owns or shares with this thread, never the caller's memory.
namespace quorrin::win32 {

using Clock = std::chrono::steady_clock;

enum class Wait {
    done,      // the call came back, or body bytes or the body's end are there
    stopped,   // a stop was requested first
    timedOut,  // the deadline came first
};

// What one read of the body brought: `count` bytes; 0 bytes with `ok` at
// the end of the body; `error` from the platform when it failed.
struct BodyRead {
    bool ok = true;
    unsigned long error = 0;
    std::size_t count = 0;
};

// Reads up to `room` body bytes into `into`, blocking until some are there.
using BodyReader = std::function<BodyRead(char* into, std::size_t room)>;

class RequestThread {
  public:
    // The most body bytes read ahead of the caller.
    static constexpr std::size_t kWindow = std::size_t{64} << 10;

    explicit RequestThread(std::stop_token stop);
    // Quits and waits for the thread, unless a platform call may still be
    // under way: the thread then ends by itself once that call comes back.
    ~RequestThread();
    RequestThread(const RequestThread&) = delete;
    RequestThread& operator=(const RequestThread&) = delete;
    RequestThread(RequestThread&&) = delete;
    RequestThread& operator=(RequestThread&&) = delete;

    // Runs `call` on the thread and waits for it, for `deadline` or for the
    // stop request, whichever comes first. Once a wait was given up on, no
    // call starts any more and no body byte is handed out.
    Wait run(std::function<void()> call, Clock::time_point deadline);

    // Starts reading the body with `reader`, again and again, until it
    // brings the end or a failure, or until the body has grown past
    // `mostBytes`.
    void startReading(BodyReader reader, std::uint64_t mostBytes);
    // Waits until body bytes are there to take or reading has ended, for
    // `deadline` or for the stop request; bytes already there come at once. `ready` is the number
    // of bytes there; `end` how reading ended, once it has and nothing is left.
    struct Body {
        Wait wait;
        std::size_t ready = 0;
        std::optional<BodyRead> end;
    };
    Body waitForBody(Clock::time_point deadline);
    // Copies out up to into.size() of the bytes there; their number.
    std::size_t take(std::span<char> into);

    // From now on no platform call starts; one under way runs on until the
    // platform ends it. Call it before closing the handle the calls use.
    void quit();

    struct Shared;
    using Lock = std::unique_lock<std::mutex>;

  private:
    static void serve(const std::shared_ptr<Shared>& shared);
    // Gives up for good, answering why.
    Wait givenUp(Lock& lock);

    std::stop_token stop_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;  // started by the first call
};

}  // namespace quorrin::win32
