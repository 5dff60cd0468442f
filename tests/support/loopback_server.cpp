/*
 * Runs LoopbackServer through Impl. The constructor opens a loopback listener and, if that worked,
 * starts an accept thread that polls for connections tick by tick. Each accepted socket gets its
 * own thread, which reads one request, records it, chooses a reply, sends it and closes the
 * connection. The handlers, the reply queue and the recorded requests share one mutex, and a
 * condition variable wakes waitForRequests after each request is recorded. The accept loop ends on
 * a stop request, or by itself once idleLimit passes with no new connection; its connection
 * threads are joined as it returns.
 */
#include "tests/support/loopback_server.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

#include "tests/support/loopback_server_io.h"
#include "tests/support/loopback_server_socket.h"

namespace quorrin {

namespace {

using loopback::Clock;
using loopback::Socket;

// The longest single wait for a connection between checks of the stop request and the idle limit.
constexpr auto kTick = std::chrono::milliseconds(20);

std::string pathOf(const std::string& target) {
    // With no "?", find gives npos and the whole target is kept. "/a?b=1" gives "/a".
    return target.substr(0, target.find('?'));
}

// The fields follow the order of ScriptedReply's members: no delay, no pause, no drop, and
// defaults for the rest.
ScriptedReply notScripted() {
    return ScriptedReply{responseBytes(404, {"Content-Type: text/plain"}, "no reply scripted"),
                         {},
                         kWholeReply,
                         {},
                         kWholeReply};
}

// A connection's thread and the flag it raises when it is done, so the
// accept loop can join finished ones as it goes.
struct Connection {
    // Shared with the thread's lambda, so the flag stays valid however the Connection is moved
    // inside the vector.
    std::shared_ptr<std::atomic<bool>> done;
    std::jthread thread;
};

}  // namespace

class LoopbackServer::Impl {
  public:
    // Without a valid listener no accept thread starts, so nothing is ever served or recorded.
    explicit Impl(Options options) : options_(options), listener_(loopback::listenOnLoopback()) {
        port_ = loopback::boundPort(listener_);
        if (listener_.valid()) {
            acceptor_ = std::jthread([this](std::stop_token stop) { acceptLoop(stop); });
        }
    }
    ~Impl() { stop(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void stop() {
        // After a join the thread is no longer joinable, so a second stop, or the destructor after
        // stop, does nothing.
        if (acceptor_.joinable()) {
            acceptor_.request_stop();
            acceptor_.join();
        }
    }

    [[nodiscard]] bool listening() const { return listener_.valid(); }
    [[nodiscard]] int port() const { return port_; }

    void handle(std::string path, ReplyHandler handler) {
        const std::lock_guard lock(mutex_);
        // Registering the same path again replaces the earlier handler.
        handlers_[std::move(path)] = std::move(handler);
    }
    void enqueue(ScriptedReply reply) {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(reply));
    }
    [[nodiscard]] std::vector<RecordedRequest> requests() const {
        const std::lock_guard lock(mutex_);
        return recorded_;
    }
    [[nodiscard]] bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        // The predicate is checked before any wait, so it returns true at once when enough
        // requests are already recorded, and false if the timeout runs out first.
        return arrived_.wait_for(lock, timeout, [&] { return recorded_.size() >= count; });
    }

  private:
    void acceptLoop(const std::stop_token& stop) {
        std::vector<Connection> connections;
        auto lastActivity = Clock::now();
        // lastActivity moves only when a connection is accepted, so the loop stops idleLimit after
        // the last accepted connection even if a test still means to connect.
        while (!stop.stop_requested() && Clock::now() - lastActivity < options_.idleLimit) {
            // Dropping a finished entry joins its thread. done is set as the thread's last step,
            // so the join waits only for the return.
            std::erase_if(connections, [](const Connection& c) { return c.done->load(); });
            if (!loopback::waitReady(listener_, loopback::Direction::in, kTick)) {
                continue;
            }
            Socket client = loopback::acceptConnection(listener_);
            if (!client.valid()) {
                continue;
            }
            lastActivity = Clock::now();
            auto done = std::make_shared<std::atomic<bool>>(false);
            connections.push_back(Connection{
                done,
                std::jthread([this, done, socket = std::move(client)](std::stop_token s) mutable {
                    serve(std::move(socket), s);
                    done->store(true);
                })});
        }
        // Leaving the scope asks every connection thread to stop and joins it.
    }

    void serve(Socket socket, const std::stop_token& stop) {
        // Reading the request has its own deadline. The reply gets a fresh ioLimit counted from
        // after the reply is chosen, so a slow handler takes no time from sending.
        const auto deadline = Clock::now() + options_.ioLimit;
        std::optional<RecordedRequest> request = loopback::readRequest(socket, deadline, stop);
        if (request) {
            const ScriptedReply reply = replyFor(*request);
            loopback::sendReply(socket, reply, Clock::now() + options_.ioLimit, stop);
            // If the read fails, nothing is recorded and the socket is closed gracefully, as it is
            // after any reply that does not ask for a reset.
            if (reply.reset) {
                loopback::closeAbortively(std::move(socket), stop);
                return;
            }
        }
        loopback::closeGracefully(std::move(socket), stop);
    }

    // Lookup order is the whole target, then the path, then the front of the queue, then 404. With
    // handlers for "/a" and "/a?x=1", "/a?x=1" takes the second and "/a?y=2" the first. The queue
    // is used only when no handler matches.
    ScriptedReply replyFor(const RecordedRequest& request) {
        ReplyHandler handler;
        std::optional<ScriptedReply> queued;
        {
            const std::lock_guard lock(mutex_);
            recorded_.push_back(request);
            auto found = handlers_.find(request.target);
            if (found == handlers_.end()) {
                found = handlers_.find(pathOf(request.target));
            }
            if (found != handlers_.end()) {
                handler = found->second;
            } else if (!queue_.empty()) {
                queued = std::move(queue_.front());
                queue_.pop_front();
            }
        }
        // Waiters are woken once the request is recorded, before the reply is sent, so
        // waitForRequests can return while the client is still receiving.
        arrived_.notify_all();
        if (handler) {
            // The handler runs outside the lock, so it can call handle or enqueue on this server
            // without blocking on the mutex it would otherwise hold.
            return handler(request);
        }
        return queued ? std::move(*queued) : notScripted();
    }

    const Options options_;
    Socket listener_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<std::string, ReplyHandler> handlers_;
    std::deque<ScriptedReply> queue_;
    std::vector<RecordedRequest> recorded_;
    std::jthread acceptor_;  // last: it stops before the members it uses go
};

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    return loopback::headerValue(headerBlock, name);
}

LoopbackServer::LoopbackServer() : LoopbackServer(Options{}) {}
LoopbackServer::LoopbackServer(Options options) : impl_(std::make_unique<Impl>(options)) {}
LoopbackServer::~LoopbackServer() = default;

bool LoopbackServer::listening() const {
    return impl_->listening();
}
int LoopbackServer::port() const {
    return impl_->port();
}
std::string LoopbackServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port());
}
std::string LoopbackServer::url(std::string_view path) const {
    return baseUrl() + std::string(path);
}
void LoopbackServer::handle(std::string path, ReplyHandler handler) {
    impl_->handle(std::move(path), std::move(handler));
}
void LoopbackServer::reply(std::string path, ScriptedReply reply) {
    // The lambda keeps its own reply and returns a copy for each request.
    impl_->handle(std::move(path),
                  [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}
void LoopbackServer::enqueue(ScriptedReply reply) {
    impl_->enqueue(std::move(reply));
}
std::vector<RecordedRequest> LoopbackServer::requests() const {
    return impl_->requests();
}
// Copies the whole recorded list under the lock just to count it.
std::size_t LoopbackServer::requestCount() const {
    return impl_->requests().size();
}
std::vector<std::string> LoopbackServer::requestTargets() const {
    std::vector<std::string> targets;
    for (const RecordedRequest& request : impl_->requests()) {
        targets.push_back(request.target);
    }
    return targets;
}
bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    return impl_->waitForRequests(count, timeout);
}
void LoopbackServer::stop() {
    impl_->stop();
}

int closedLoopbackPort() {
    // Bound and closed again at once: nothing listens there afterwards.
    const Socket socket = loopback::listenOnLoopback();
    return loopback::boundPort(socket);
}

}  // namespace quorrin
