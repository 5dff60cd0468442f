// The loopback server's sockets on Windows; loopback_server_socket_posix.cpp
// has them on Linux.
#ifdef _WIN32

#include "tests/support/loopback_server_socket.h"

#include <algorithm>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace quorrin::loopback {

namespace {

SOCKET handle(const Socket& socket) {
    return static_cast<SOCKET>(socket.get());
}

// INVALID_SOCKET becomes an empty Socket, so valid() reports the failure.
Socket owned(SOCKET raw) {
    return raw == INVALID_SOCKET ? Socket() : Socket(static_cast<Socket::Native>(raw));
}

// Winsock sockets start out blocking. This turns on non-blocking mode for one socket and reports
// whether that worked.
bool nonBlocking(const Socket& socket) {
    u_long on = 1;
    return ::ioctlsocket(handle(socket), FIONBIO, &on) == 0;
}

Moved moved(int result) {
    if (result >= 0) {
        return {Moved::Kind::bytes, static_cast<std::size_t>(result)};
    }
    const int error = ::WSAGetLastError();
    // WSAEINTR counts as would-block, so callers wait and retry, as on POSIX.
    const bool blocked = error == WSAEWOULDBLOCK || error == WSAEINTR;
    return {blocked ? Moved::Kind::wouldBlock : Moved::Kind::failed, 0};
}

// Winsock is started once for the process and left running: the server's
// threads may outlive any one server.
bool winsockStarted() {
    // A function-local static is initialised once, even with several threads. A failed start is
    // remembered, so later calls fail without retrying.
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// recv and send take an int length. Sizes above 1 GiB are cut to 1 GiB, and callers loop over what
// remains.
int clampedSize(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, 1U << 30));
}

}  // namespace

void Socket::reset() {
    if (native_ != kNone) {
        ::closesocket(static_cast<SOCKET>(std::exchange(native_, kNone)));
    }
}

Socket listenOnLoopback() {
    if (!winsockStarted()) {
        return {};
    }
    // No flag makes the socket non-blocking at creation, so nonBlocking sets it in a second step.
    Socket socket = owned(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!socket.valid() || !nonBlocking(socket)) {
        return {};
    }
    // Another socket can never take this port over while it is in use.
    const BOOL yes = TRUE;
    ::setsockopt(handle(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                 reinterpret_cast<const char*>(&yes), sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which boundPort reads back.
    address.sin_port = 0;
    if (::bind(handle(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(handle(socket), 64) != 0) {
        return {};
    }
    return socket;
}

int boundPort(const Socket& socket) {
    sockaddr_in address{};
    int size = sizeof address;
    if (!socket.valid() ||
        ::getsockname(handle(socket), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

Socket acceptConnection(const Socket& listener) {
    Socket socket = owned(::accept(handle(listener), nullptr, nullptr));
    // If an accepted connection cannot be made non-blocking, it is closed and an invalid Socket is
    // returned, just as when none waits.
    if (socket.valid() && !nonBlocking(socket)) {
        return {};
    }
    return socket;
}

bool waitReady(const Socket& socket, Direction direction, std::chrono::milliseconds span) {
    WSAPOLLFD ready{handle(socket),
                    static_cast<SHORT>(direction == Direction::in ? POLLIN : POLLOUT), 0};
    // A negative span is raised to 0 because a negative WSAPoll timeout waits indefinitely.
    return ::WSAPoll(&ready, 1, static_cast<INT>(std::max<std::int64_t>(span.count(), 0))) > 0;
}

Moved receiveSome(const Socket& socket, char* buffer, std::size_t size) {
    return moved(::recv(handle(socket), buffer, clampedSize(size), 0));
}

Moved sendSome(const Socket& socket, const char* bytes, std::size_t size) {
    // Winsock raises no signal on a closed peer, so no flag is needed; the failure comes back as
    // an error code.
    return moved(::send(handle(socket), bytes, clampedSize(size), 0));
}

void shutdownSending(const Socket& socket) {
    ::shutdown(handle(socket), SD_SEND);
}

// Linger on with a zero timeout makes closesocket reset the connection.
void resetOnClose(const Socket& socket) {
    const linger abort{1, 0};
    ::setsockopt(handle(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                 sizeof abort);
}

}  // namespace quorrin::loopback

#endif
