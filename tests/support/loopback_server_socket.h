#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>

// The few socket calls the loopback server makes, over the POSIX sockets on
// Linux and Winsock on Windows. Every socket is non-blocking and bound to
// 127.0.0.1.
namespace quorrin::loopback {

// Owns one socket and closes it.
class Socket {
  public:
    // What the system calls the socket: a descriptor or a SOCKET.
    using Native = std::intptr_t;
    static constexpr Native kNone = -1;

    Socket() = default;
    explicit Socket(Native native) : native_(native) {}
    Socket(Socket&& other) noexcept : native_(std::exchange(other.native_, kNone)) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            reset();
            native_ = std::exchange(other.native_, kNone);
        }
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { reset(); }

    [[nodiscard]] Native get() const { return native_; }
    [[nodiscard]] bool valid() const { return native_ != kNone; }
    void reset();

  private:
    Native native_ = kNone;
};

// A socket listening on 127.0.0.1 at a port the system chooses; not valid
// when that failed.
[[nodiscard]] Socket listenOnLoopback();
// The port a socket is bound to; 0 when it has none.
[[nodiscard]] int boundPort(const Socket& socket);
// A connection waiting on a listening socket; not valid when none waits.
[[nodiscard]] Socket acceptConnection(const Socket& listener);

enum class Direction { in, out };
// Waits up to `span` for the socket to be readable or writable. False when
// it is not by then; errors and hang-ups count as ready, and show in the
// next receive or send.
[[nodiscard]] bool waitReady(const Socket& socket, Direction direction,
                             std::chrono::milliseconds span);

// What a receive or a send did: moved `count` bytes (a receive of 0 bytes
// means the peer closed), would have blocked, or failed.
struct Moved {
    enum class Kind { bytes, wouldBlock, failed } kind;
    std::size_t count = 0;
};
[[nodiscard]] Moved receiveSome(const Socket& socket, char* buffer, std::size_t size);
[[nodiscard]] Moved sendSome(const Socket& socket, const char* bytes, std::size_t size);

// No more sending; the peer reads the end of the stream.
void shutdownSending(const Socket& socket);
// Closing the socket will reset the connection instead of ending it.
void resetOnClose(const Socket& socket);

}  // namespace quorrin::loopback
