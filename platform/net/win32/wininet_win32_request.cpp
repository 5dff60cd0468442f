#include "platform/net/win32/wininet_win32_request.h"

#include <algorithm>
#include <charconv>

#include "platform/net/fetch_limits.h"
#include "platform/net/win32/line_breaks.h"

// Last, and in no header of ours: WinInet's header defines the names of our
// constants as macros (of the same values).
#include <windows.h>
#include <wininet.h>

namespace quorrin::win32 {

void closeWinInetHandle(void* handle) {
    InternetCloseHandle(handle);
}

namespace {

constexpr DWORD kStatusFirstFinal = 200;
constexpr DWORD kStatusNoContent = 204;
constexpr DWORD kStatusNotModified = 304;
// A read waits until its piece is full or the body ends, so a piece is
// what a stalled exchange can lose of what had arrived; a small one costs
// a call for every few bytes (under wine on a busy 2-core machine, a 64 MB
// body took 6 to 11 s in 1 KB pieces and 2 to 4 s in 16 KB ones).
constexpr std::size_t kReadPiece = std::size_t{16} << 10;

BodyEnd bodyEndOf(DWORD error) {
    switch (error) {
        case ERROR_INTERNET_TIMEOUT:
        case WSAETIMEDOUT:  // how wine reports a receive time-out
            return BodyEnd::timedOut;
        case ERROR_INTERNET_OPERATION_CANCELLED:
            return BodyEnd::cancelled;
        default:
            return BodyEnd::cutShort;
    }
}

std::optional<std::uint64_t> contentLength(HINTERNET request) {
    std::string digits(32, '\0');
    auto size = static_cast<DWORD>(digits.size());
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, digits.data(), &size, nullptr)) {
        return std::nullopt;
    }
    digits.resize(size);
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return length;
}

// Whether the final response carries no body whatever its head says.
bool bodiless(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    return HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                          nullptr) &&
           (status < kStatusFirstFinal || status == kStatusNoContent ||
            status == kStatusNotModified);
}

BodyRead readSome(HINTERNET request, char* into, std::size_t room) {
    DWORD read = 0;
    if (!InternetReadFile(request, into, static_cast<DWORD>(std::min(room, kReadPiece)), &read)) {
        return BodyRead{false, GetLastError(), 0};
    }
    return BodyRead{true, 0, read};
}

}  // namespace

WinInetRequestWin32::WinInetRequestWin32(WinInetHandle handle, Terms terms, std::stop_token stop,
                                         BodyEndSlot bodyEnd)
    : handle_(std::move(handle)),
      terms_(terms),
      tally_(std::move(bodyEnd)),
      thread_(std::move(stop)) {}

WinInetRequestWin32::~WinInetRequestWin32() {
    thread_.quit();
    handle_.reset();  // ends a read still under way
}

void WinInetRequestWin32::giveUp(Wait why) {
    thread_.quit();
    handle_.reset();
    tally_.ended(why == Wait::stopped ? BodyEnd::cancelled : BodyEnd::timedOut);
}

bool WinInetRequestWin32::keepHead() {
    HINTERNET const request = handle_.get();
    DWORD size = 0;
    HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &size, nullptr);
    headSize_ = size;
    if (size > kMaxHeaderBytes + 1) {
        tally_.ended(BodyEnd::overLimit);  // a response came, but none of it is read
        return false;
    }
    std::string block(size, '\0');
    if (!HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, block.data(), &size, nullptr)) {
        tally_.ended(bodyEndOf(GetLastError()));
        return false;
    }
    block.resize(size);
    rawHeaders_ = std::move(block);
    announced_ = contentLength(request);
    return true;
}

bool WinInetRequestWin32::send(const Text& headers, const ByteSet& body) {
    if (sent_ || !handle_ || !terms_.agentFits || hasLoneLineBreak(headers.view())) {
        return false;  // nothing goes out: no response, as for a host that resolves nowhere
    }
    sent_ = true;
    deadline_ = Clock::now() + terms_.deadline;
    // The call gets texts of its own: the caller's may go before the call.
    const std::shared_ptr<Outcome> outcome = outcome_;
    outcome->headers = headers.str();
    outcome->body = body.str();
    HINTERNET const request = handle_.get();
    const Wait waited = thread_.run(
        [outcome, request] {
            const auto size = static_cast<DWORD>(outcome->body.size());
            outcome->ok =
                HttpSendRequestA(request, outcome->headers.c_str(),
                                 static_cast<DWORD>(outcome->headers.size()),
                                 size == 0 ? nullptr : outcome->body.data(), size) != FALSE;
            outcome->error = GetLastError();
            outcome->body = std::string();
        },
        deadline_);
    if (waited != Wait::done) {
        giveUp(waited);
        return false;
    }
    if (!outcome_->ok) {
        tally_.ended(bodyEndOf(outcome_->error));
        return false;
    }
    if (!keepHead()) {
        return true;  // a response came, but none of it is read
    }
    const bool hasBody = !terms_.head && !bodiless(request);
    if (tally_.responded(hasBody ? announced_ : std::optional<std::uint64_t>(0)) && !tally_.end()) {
        thread_.startReading(
            [request](char* into, std::size_t room) { return readSome(request, into, room); },
            kMaxBodyBytes);
    }
    return true;
}

bool WinInetRequestWin32::queryContentLength(std::uint64_t& length) {
    if (!tally_.hasResponse() || !announced_) {
        return false;
    }
    length = *announced_;
    return true;
}

std::uint32_t WinInetRequestWin32::read(std::span<char> buffer) {
    if (buffer.empty() || !tally_.hasResponse() || tally_.end()) {
        return 0;
    }
    const RequestThread::Body body = thread_.waitForBody(deadline_);
    if (body.wait != Wait::done) {
        giveUp(body.wait);
        return 0;
    }
    if (body.end) {
        if (body.end->ok) {
            tally_.reachedEnd();
        } else {
            tally_.ended(bodyEndOf(body.end->error));
        }
        return 0;
    }
    const auto count = static_cast<std::uint32_t>(thread_.take(buffer));
    // Past the limit the bytes still go out, so that the reader learns the
    // body is longer than a fetch keeps; nothing more is read.
    (void)tally_.took(count);
    return count;
}

bool WinInetRequestWin32::queryRawHeaders(std::span<char> buffer, std::uint32_t& length) {
    if (!tally_.hasResponse()) {
        if (headSize_ > kMaxHeaderBytes + 1) {
            length = static_cast<std::uint32_t>(headSize_);  // too large to be kept
        }
        return false;
    }
    return copyRawHeaders(rawHeaders_, buffer, length);
}

}  // namespace quorrin::win32
