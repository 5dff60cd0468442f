/*
 * Carries one HTTP exchange per connection over non-blocking sockets. readRequest gathers bytes
 * until the blank line that ends the head, then reads as many body bytes as Content-Length
 * announces, and recordRequest splits the result. sendReply streams a ScriptedReply's bytes and
 * then 'x' filler in pieces, keeping to its delay, pause, trickle and drop points. Every wait goes
 * through waitUntilReady or sleepUnlessStopped, which check the stop token at least once per tick,
 * so a stopping server is not held up by a silent peer.
 */
#include "tests/support/loopback_server_io.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <thread>

#include "platform/text/ascii_case.h"

namespace quorrin::loopback {

namespace {

// The longest single poll or sleep, which bounds how late a stop request is noticed.
constexpr auto kTick = std::chrono::milliseconds(20);
// The check runs before each read, so the buffer can pass this by up to one 16384-byte read before
// readRequest gives up.
constexpr std::size_t kHeadLimit = 1U << 20;
// contentLength clamps announced lengths to this, so a huge Content-Length cannot make readRequest
// wait for gigabytes.
constexpr std::size_t kBodyLimit = 256U << 20;
constexpr std::string_view kBlankLine = "\r\n\r\n";
// Size of the filler string, and also the largest piece sendReply passes to one sendAll.
constexpr std::size_t kFillerPiece = 16384;
constexpr auto kResetGrace = std::chrono::milliseconds(200);

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// Waits until the socket is ready; false at the deadline or on a stop
// request.
bool waitUntilReady(const Socket& socket, Direction direction, Clock::time_point deadline,
                    const std::stop_token& stop) {
    while (!stop.stop_requested()) {
        const auto now = Clock::now();
        if (now >= deadline) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // Each poll waits between 1 ms and one tick. The floor matters because a remainder under 1
        // ms truncates to 0: with 0.4 ms left, a zero-timeout poll would spin, so it waits 1 ms
        // instead.
        if (waitReady(socket, direction, std::clamp(left, std::chrono::milliseconds(1), kTick))) {
            return true;
        }
    }
    return false;
}

void sleepUnlessStopped(std::chrono::milliseconds span, const std::stop_token& stop) {
    const auto end = Clock::now() + span;
    while (!stop.stop_requested() && Clock::now() < end) {
        std::this_thread::sleep_for(std::min<Clock::duration>(kTick, end - Clock::now()));
    }
}

// Appends what is there to read. False once the peer has closed, an error
// occurred, or the wait ran out.
bool readSome(const Socket& socket, std::string& into, Clock::time_point deadline,
              const std::stop_token& stop) {
    std::array<char, 16384> buffer{};
    while (waitUntilReady(socket, Direction::in, deadline, stop)) {
        const Moved got = receiveSome(socket, buffer.data(), buffer.size());
        // A receive of 0 bytes means the peer closed. It is of kind bytes, not wouldBlock, so it
        // falls through to the false return below.
        if (got.kind == Moved::Kind::bytes && got.count > 0) {
            into.append(buffer.data(), got.count);
            return true;
        }
        if (got.kind != Moved::Kind::wouldBlock) {
            return false;  // closed or failed
        }
    }
    return false;
}

bool sendAll(const Socket& socket, std::string_view bytes, Clock::time_point deadline,
             const std::stop_token& stop) {
    while (!bytes.empty()) {
        if (!waitUntilReady(socket, Direction::out, deadline, stop)) {
            return false;
        }
        const Moved sent = sendSome(socket, bytes.data(), bytes.size());
        if (sent.kind == Moved::Kind::failed) {
            return false;
        }
        // Partial sends are normal on a non-blocking socket. A wouldBlock result has count 0, so
        // the loop simply waits again.
        bytes.remove_prefix(sent.count);
    }
    return true;
}

std::size_t contentLength(std::string_view headerBlock) {
    // A missing or unparsable Content-Length counts as no body at all.
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(announcedLength(headerBlock).value_or(0), kBodyLimit));
}

}  // namespace

std::optional<std::string> headerValue(std::string_view block, std::string_view name) {
    while (!block.empty()) {
        const std::size_t end = block.find("\r\n");
        const std::string_view line = block.substr(0, end);
        const std::size_t colon = line.find(':');
        // The first matching line wins. The name before the colon is not trimmed, so " Host:"
        // would not match "Host".
        if (colon != std::string_view::npos && equalsIgnoringCase(line.substr(0, colon), name)) {
            return std::string(trimmed(line.substr(colon + 1)));
        }
        if (end == std::string_view::npos) {
            break;
        }
        block.remove_prefix(end + 2);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> announcedLength(std::string_view block) {
    const std::optional<std::string> value = headerValue(block, "Content-Length");
    std::uint64_t length = 0;
    if (!value ||
        std::from_chars(value->data(), value->data() + value->size(), length).ec != std::errc()) {
        return std::nullopt;
    }
    return length;
}

RecordedRequest recordRequest(std::string raw, std::size_t headLength) {
    RecordedRequest request;
    const std::string_view head = std::string_view(raw).substr(0, headLength);
    const std::size_t lineEnd = head.find("\r\n");
    request.requestLine = std::string(head.substr(0, lineEnd));
    // The head needs room past the request line for its final CRLF. For "GET / HTTP/1.1\r\n\r\n",
    // headLength is 18 and lineEnd is 14, which gives an empty block.
    if (lineEnd != std::string_view::npos && headLength >= lineEnd + 2 + 2) {
        // Up to and including the CRLF of the last header line.
        request.headerBlock = std::string(head.substr(lineEnd + 2, headLength - 2 - (lineEnd + 2)));
    }
    const std::size_t firstSpace = request.requestLine.find(' ');
    request.method = request.requestLine.substr(0, firstSpace);
    if (firstSpace != std::string::npos) {
        const std::size_t secondSpace = request.requestLine.find(' ', firstSpace + 1);
        // The target runs between the first and second spaces. With no second space, it runs to
        // the end of the line.
        request.target = request.requestLine.substr(
            firstSpace + 1,
            secondSpace == std::string::npos ? std::string::npos : secondSpace - firstSpace - 1);
    }
    // min keeps substr in range if headLength exceeds the bytes held. The body is whatever follows
    // the head.
    request.body = raw.substr(std::min(headLength, raw.size()));
    request.raw = std::move(raw);
    return request;
}

std::optional<RecordedRequest> readRequest(const Socket& socket, Clock::time_point deadline,
                                           const std::stop_token& stop) {
    std::string raw;
    std::size_t blank = std::string::npos;
    while ((blank = raw.find(kBlankLine)) == std::string::npos) {
        if (raw.size() > kHeadLimit || !readSome(socket, raw, deadline, stop)) {
            return std::nullopt;
        }
    }
    const std::size_t headLength = blank + kBlankLine.size();
    // The blank line was found, so a CRLF exists at or before it. The block passed on starts after
    // the request line.
    const std::size_t lineEnd = raw.find("\r\n");
    const std::size_t wanted = headLength + contentLength(std::string_view(raw).substr(
                                                lineEnd + 2, headLength - lineEnd - 2));
    // Reads until the announced body is complete or reading stops. A body cut short is kept as far
    // as it came.
    while (raw.size() < wanted && readSome(socket, raw, deadline, stop)) {
    }
    if (raw.size() > wanted) {
        raw.resize(wanted);  // one request a connection: anything after it is not ours
    }
    return recordRequest(std::move(raw), headLength);
}

void sendReply(const Socket& socket, const ScriptedReply& reply, Clock::time_point deadline,
               const std::stop_token& stop) {
    // Scripted waits do not count against the I/O limit.
    const auto wait = [&](std::chrono::milliseconds span) {
        // The deadline moves by the scripted span, so a long delay or pause does not use up the
        // I/O time limit.
        sleepUnlessStopped(span, stop);
        deadline += span;
    };
    // Saturates at kEndless instead of wrapping when the filler is near the top of the range.
    const std::uint64_t scripted =
        reply.filler > kEndless - reply.bytes.size() ? kEndless : reply.bytes.size() + reply.filler;
    // dropAt cuts the stream. For example, 100 bytes, 1000 filler and dropAt 50 send only 50
    // bytes.
    const std::uint64_t total = std::min<std::uint64_t>(scripted, reply.dropAt);
    const std::string filler(kFillerPiece, 'x');
    wait(reply.delay);
    std::uint64_t sent = 0;
    while (sent < total && !stop.stop_requested()) {
        // The pause happens once, when the count lands exactly on pauseAt. The capping loop below
        // makes pieces end there.
        if (sent == reply.pauseAt) {
            wait(reply.pause);
        }
        std::uint64_t piece = std::min<std::uint64_t>(total - sent, kFillerPiece);
        // From trickleAt on, each byte is sent alone after its own trickle wait.
        if (sent >= reply.trickleAt) {
            wait(reply.trickle);
            piece = 1;
        }
        // A piece never crosses a mark not yet reached. With sent 0 and pauseAt 10, a 16384-byte
        // piece shrinks to 10.
        for (const std::size_t mark : {reply.pauseAt, reply.trickleAt}) {
            if (sent < mark) {
                piece = std::min<std::uint64_t>(piece, mark - sent);
            }
        }
        // Scripted bytes come first. A piece that reaches their end is cut there, so the next
        // piece starts the filler.
        const std::string_view bytes =
            sent < reply.bytes.size()
                ? std::string_view(reply.bytes)
                      .substr(static_cast<std::size_t>(sent),
                              std::min<std::uint64_t>(piece, reply.bytes.size() - sent))
                : std::string_view(filler).substr(0, static_cast<std::size_t>(piece));
        // On a failed send, timeout or stop, the rest of the reply is abandoned without any
        // report.
        if (!sendAll(socket, bytes, deadline, stop)) {
            return;
        }
        sent += bytes.size();
    }
}

// The socket is taken by value. Its reset at the end closes it, so the caller's handle is gone
// afterwards.
void closeAbortively(Socket socket, const std::stop_token& stop) {
    // A moment first, so that what was sent arrives before the reset: a
    // reset may drop bytes the peer has not read yet.
    sleepUnlessStopped(kResetGrace, stop);
    resetOnClose(socket);
    socket.reset();  // the peer gets a reset
}

// Reads and discards the peer's data until it closes, fails or two seconds pass. The socket then
// closes on return.
void closeGracefully(Socket socket, const std::stop_token& stop) {
    shutdownSending(socket);
    std::string discarded;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (readSome(socket, discarded, deadline, stop)) {
        discarded.clear();
    }
}

}  // namespace quorrin::loopback
