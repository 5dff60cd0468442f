// The loopback server's sockets on Linux; loopback_server_socket_win32.cpp
// has them on Windows.
#ifndef _WIN32

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tests/support/loopback_server_socket.h"

namespace quorrin::loopback {

namespace {

int fd(const Socket& socket) {
    return static_cast<int>(socket.get());
}

// A non-negative result is a byte count, where 0 from recv means the peer closed. EINTR counts as
// would-block, so callers wait and try again.
Moved moved(ssize_t result) {
    if (result >= 0) {
        return {Moved::Kind::bytes, static_cast<std::size_t>(result)};
    }
    const bool blocked = errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    return {blocked ? Moved::Kind::wouldBlock : Moved::Kind::failed, 0};
}

}  // namespace

void Socket::reset() {
    if (native_ != kNone) {
        ::close(static_cast<int>(std::exchange(native_, kNone)));
    }
}

Socket listenOnLoopback() {
    // SOCK_CLOEXEC keeps child processes from inheriting the socket. SOCK_NONBLOCK is set in the
    // same call.
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid()) {
        return {};
    }
    const int yes = 1;
    ::setsockopt(fd(socket), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which boundPort reads back.
    address.sin_port = 0;
    if (::bind(fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd(socket), 64) != 0) {
        return {};
    }
    return socket;
}

int boundPort(const Socket& socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (!socket.valid() ||
        ::getsockname(fd(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

Socket acceptConnection(const Socket& listener) {
    // With none waiting, accept4 returns -1, which equals kNone, so the Socket is not valid.
    return Socket(::accept4(fd(listener), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
}

bool waitReady(const Socket& socket, Direction direction, std::chrono::milliseconds span) {
    pollfd ready{fd(socket), static_cast<short>(direction == Direction::in ? POLLIN : POLLOUT), 0};
    // A negative span is raised to 0 because a negative poll timeout waits forever. Errors and
    // hang-ups make poll return above 0 too.
    return ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(span.count(), 0))) > 0;
}

Moved receiveSome(const Socket& socket, char* buffer, std::size_t size) {
    return moved(::recv(fd(socket), buffer, size, 0));
}

Moved sendSome(const Socket& socket, const char* bytes, std::size_t size) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE.
    return moved(::send(fd(socket), bytes, size, MSG_NOSIGNAL));
}

void shutdownSending(const Socket& socket) {
    ::shutdown(fd(socket), SHUT_WR);
}

void resetOnClose(const Socket& socket) {
    // Linger on with a zero timeout makes close send a reset and discard unsent data.
    const linger abort{1, 0};
    ::setsockopt(fd(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

}  // namespace quorrin::loopback

#endif
