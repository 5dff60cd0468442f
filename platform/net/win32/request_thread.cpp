#include "platform/net/win32/request_thread.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace quorrin::win32 {

struct RequestThread::Shared {
    std::mutex mutex;
    std::condition_variable_any changed;
    std::function<void()> call;  // the call to run; empty once it has run
    BodyReader reader;           // set while the body is to be read
    std::uint64_t mostBytes = 0;
    std::uint64_t readBytes = 0;
    std::string pending;  // body bytes read ahead, from `offset` on
    std::size_t offset = 0;
    std::optional<BodyRead> end;  // how reading ended
    bool inCall = false;          // a platform call may be under way
    bool quit = false;

    [[nodiscard]] std::size_t ready() const { return pending.size() - offset; }
};

namespace {

// Reads the body until it ends, fails or grows past its bound, keeping at
// most a window of bytes ahead of the caller.
void readBody(RequestThread::Shared& s, RequestThread::Lock& lock) {
    std::string chunk(RequestThread::kWindow, '\0');
    for (;;) {
        s.changed.wait(lock, [&] { return s.quit || s.ready() < RequestThread::kWindow; });
        if (s.quit) {
            return;
        }
        if (s.readBytes > s.mostBytes) {
            s.end = BodyRead{};  // the caller learns the rest from the count
            s.changed.notify_all();
            return;
        }
        const std::size_t room = RequestThread::kWindow - s.ready();
        const BodyReader reader = s.reader;
        s.inCall = true;
        lock.unlock();
        const BodyRead read = reader(chunk.data(), std::min(room, chunk.size()));
        lock.lock();
        s.inCall = false;
        const std::size_t count = std::min(read.count, room);
        if (s.offset > 0) {
            s.pending.erase(0, s.offset);
            s.offset = 0;
        }
        s.pending.append(chunk.data(), count);
        s.readBytes += count;
        if (!read.ok || count == 0) {
            s.end = read;
        }
        s.changed.notify_all();
        if (s.end) {
            return;
        }
    }
}

}  // namespace

void RequestThread::serve(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    Lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return s.call || (s.reader && !s.end) || s.quit; });
        if (s.quit) {
            return;
        }
        if (s.call) {
            const std::function<void()> call = s.call;
            s.inCall = true;
            lock.unlock();
            call();
            lock.lock();
            s.inCall = false;
            s.call = nullptr;
            s.changed.notify_all();
        } else {
            readBody(s, lock);
        }
    }
}

RequestThread::RequestThread(std::stop_token stop)
    : stop_(std::move(stop)), shared_(std::make_shared<Shared>()) {}

RequestThread::~RequestThread() {
    bool inCall = false;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
        inCall = shared_->inCall;
    }
    shared_->changed.notify_all();
    if (thread_.joinable()) {
        if (inCall) {
            thread_.detach();  // it holds its share of the state
        } else {
            thread_.join();
        }
    }
}

void RequestThread::quit() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
    }
    shared_->changed.notify_all();
}

Wait RequestThread::run(std::function<void()> call, Clock::time_point deadline) {
    if (!thread_.joinable()) {
        thread_ = std::thread([shared = shared_] { serve(shared); });
    }
    Lock lock(shared_->mutex);
    if (!shared_->quit && !stop_.stop_requested()) {
        shared_->call = std::move(call);
        shared_->changed.notify_all();
        if (shared_->changed.wait_until(lock, stop_, deadline, [&] { return !shared_->call; })) {
            return Wait::done;
        }
    }
    return givenUp(lock);
}

void RequestThread::startReading(BodyReader reader, std::uint64_t mostBytes) {
    if (!thread_.joinable()) {
        thread_ = std::thread([shared = shared_] { serve(shared); });
    }
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->reader = std::move(reader);
        shared_->mostBytes = mostBytes;
    }
    shared_->changed.notify_all();
}

RequestThread::Body RequestThread::waitForBody(Clock::time_point deadline) {
    Lock lock(shared_->mutex);
    Shared& s = *shared_;
    const bool there = !s.quit && s.changed.wait_until(lock, stop_, deadline, [&] {
        return s.ready() > 0 || s.end || s.quit;
    });
    if (!there || s.quit || stop_.stop_requested()) {
        return Body{givenUp(lock), 0, std::nullopt};  // nothing more is handed out
    }
    return Body{Wait::done, s.ready(), s.ready() == 0 ? s.end : std::nullopt};
}

Wait RequestThread::givenUp(Lock& lock) {
    // A call given up on may still be under way: none starts after it.
    shared_->quit = true;
    lock.unlock();
    shared_->changed.notify_all();
    return stop_.stop_requested() ? Wait::stopped : Wait::timedOut;
}

std::size_t RequestThread::take(std::span<char> into) {
    const std::lock_guard lock(shared_->mutex);
    Shared& s = *shared_;
    const std::size_t count = std::min(into.size(), s.ready());
    std::memcpy(into.data(), s.pending.data() + s.offset, count);
    s.offset += count;
    if (s.ready() == 0) {
        s.pending.clear();  // keeps its capacity for the next bytes
        s.offset = 0;
    }
    if (count > 0) {
        s.changed.notify_all();  // room for the reader
    }
    return count;
}

}  // namespace quorrin::win32
