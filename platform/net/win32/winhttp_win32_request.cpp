/*
 * Carries one WinHttp request from send() through receiveResponse() to its body. Each blocking
 * WinHttp call runs on the request's RequestThread while the caller waits until deadline_, and
 * each call's result comes back through the shared Outcome, never through the caller's memory.
 * receiveResponse() keeps the header block and the announced length, then lets the thread read
 * ahead with readSome; queryDataAvailable() and readData() hand those bytes out. Every end of the
 * body (failure, time-out, stop, over the limit, short) is settled once in the BodyTally, and
 * giving up closes the handle, so later calls on the request fail.
 */
#include "platform/net/win32/winhttp_win32_request.h"

#include <algorithm>
#include <charconv>

#include "platform/net/fetch_limits.h"
#include "platform/net/win32/line_breaks.h"

// Last, and in no header of ours: WinHttp's header defines the names of our
// constants as macros (of the same values).
#include <windows.h>
#include <winhttp.h>

namespace quorrin::win32 {

void closeWinHttpHandle(void* handle) {
    WinHttpCloseHandle(handle);
}

namespace {

// Statuses below 200 are interim, and 204 and 304 carry no body under HTTP's rules; bodiless()
// uses these bounds.
constexpr DWORD kStatusFirstFinal = 200;
constexpr DWORD kStatusNoContent = 204;
constexpr DWORD kStatusNotModified = 304;

std::wstring wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

BodyEnd bodyEndOf(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_TIMEOUT:
        case WSAETIMEDOUT:  // how wine reports a receive time-out
            return BodyEnd::timedOut;
        case ERROR_WINHTTP_OPERATION_CANCELLED:
            return BodyEnd::cancelled;
        case ERROR_WINHTTP_HEADER_SIZE_OVERFLOW:
        case ERROR_WINHTTP_HEADER_COUNT_EXCEEDED:
        case ERROR_WINHTTP_CHUNKED_ENCODING_HEADER_SIZE_OVERFLOW:
            return BodyEnd::overLimit;
        default:
            // Any other error counts as the body broken off; ended() turns that into noResponse
            // when no final response had come.
            return BodyEnd::cutShort;
    }
}

// A header's value as a number: digits only.
std::optional<std::uint64_t> number(std::wstring_view digits) {
    // Anything but ASCII digits is refused, and from_chars refuses an empty value or one past 2^64
    // - 1, so "" and "18446744073709551616" both give no length.
    std::string ascii;
    for (const wchar_t unit : digits) {
        if (unit < L'0' || unit > L'9') {
            return std::nullopt;
        }
        ascii += static_cast<char>(unit);
    }
    std::uint64_t value = 0;
    if (ascii.empty() ||
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> contentLength(HINTERNET request) {
    // 32 units hold any 20-digit value, so a longer or missing header makes the query fail and
    // leaves the length unknown. size goes in and comes out in bytes, hence the division by
    // sizeof(wchar_t).
    std::wstring digits(32, L'\0');
    auto size = static_cast<DWORD>(digits.size() * sizeof(wchar_t));
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                             digits.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    digits.resize(size / sizeof(wchar_t));
    return number(digits);
}

// Whether the final response carries no body whatever its head says.
bool bodiless(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    return WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                               WINHTTP_NO_HEADER_INDEX) &&
           (status < kStatusFirstFinal || status == kStatusNoContent ||
            status == kStatusNotModified);
}

// One read of the body: what is there, waiting for the first byte.
BodyRead readSome(HINTERNET request, char* into, std::size_t room) {
    DWORD available = 0;
    // Blocks until data is there or the body has ended. Zero available marks the end and comes
    // back as an ok read of 0 bytes, which the request thread takes as the end of reading.
    if (!WinHttpQueryDataAvailable(request, &available)) {
        return BodyRead{false, GetLastError(), 0};
    }
    DWORD read = 0;
    if (available > 0 &&
        !WinHttpReadData(request, into, std::min<DWORD>(available, static_cast<DWORD>(room)),
                         &read)) {
        return BodyRead{false, GetLastError(), 0};
    }
    return BodyRead{true, 0, read};
}

}  // namespace

WinHttpRequestWin32::WinHttpRequestWin32(WinHttpHandle handle, bool head, std::stop_token stop,
                                         BodyEndSlot bodyEnd)
    : handle_(std::move(handle)),
      head_(head),
      tally_(std::move(bodyEnd)),
      thread_(std::move(stop)) {
    // WinHttp's own bound on a response's head is 64 KB; a fetch keeps
    // more, and checks its own bound once the head is in.
    DWORD headBytes = static_cast<DWORD>(kMaxHeaderBytes);
    WinHttpSetOption(handle_.get(), WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE, &headBytes,
                     sizeof headBytes);
}

WinHttpRequestWin32::~WinHttpRequestWin32() {
    // quit() comes first, so no queued call starts on a handle about to close; closing it then
    // ends a call already blocked.
    thread_.quit();
    handle_.reset();  // ends a read still under way
}

bool WinHttpRequestWin32::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
    if (!WinHttpSetTimeouts(handle_.get(), resolveMs, connectMs, sendMs, receiveMs)) {
        return false;
    }
    // The time-outs are kept only once WinHttp accepted them; send() derives the exchange's
    // deadline from them.
    timeouts_ = WinHttpTimeouts{resolveMs, connectMs, sendMs, receiveMs};
    return true;
}

bool WinHttpRequestWin32::setCredentials(std::uint32_t target, std::uint32_t scheme,
                                         const std::u16string& userName,
                                         const std::u16string& password) {
    const std::wstring user = wide(userName);
    const std::wstring secret = wide(password);
    return WinHttpSetCredentials(handle_.get(), target, scheme, user.c_str(), secret.c_str(),
                                 nullptr) != FALSE;
}

bool WinHttpRequestWin32::setOption(std::uint32_t option, std::uint32_t value) {
    DWORD word = value;
    return WinHttpSetOption(handle_.get(), option, &word, sizeof word) != FALSE;
}

bool WinHttpRequestWin32::addHeaders(const std::u16string& lines, std::uint32_t flags) {
    // "A: 1\r\nB: 2" passes; "A: 1\nB: 2" is refused before WinHttp sees it.
    if (hasLoneLineBreak(std::u16string_view(lines))) {
        return false;
    }
    const std::wstring block = wide(lines);
    return WinHttpAddRequestHeaders(handle_.get(), block.c_str(), static_cast<DWORD>(block.size()),
                                    flags) != FALSE;
}

void WinHttpRequestWin32::giveUp(Wait why) {
    // Closing the handle ends a call the thread may still be blocked in. It also leaves handle_
    // empty, so send() and receiveResponse() refuse from then on.
    thread_.quit();
    handle_.reset();
    tally_.ended(why == Wait::stopped ? BodyEnd::cancelled : BodyEnd::timedOut);
}

bool WinHttpRequestWin32::wait(std::function<void()> call) {
    const Wait waited = thread_.run(std::move(call), deadline_);
    if (waited != Wait::done) {
        giveUp(waited);
        return false;
    }
    return true;
}

bool WinHttpRequestWin32::failed(unsigned long error) {
    // Records the end and returns false, so a call site can return `ok || failed(error)`.
    tally_.ended(bodyEndOf(error));
    return false;
}

bool WinHttpRequestWin32::send(std::span<const char> body) {
    if (sent_ || !handle_) {
        return false;
    }
    sent_ = true;
    // One deadline for the whole exchange starts here: waiting for the response and for every body
    // byte counts against it.
    deadline_ = Clock::now() + winHttpDeadline(timeouts_);
    // The call gets a body of its own: the caller's may go before the call.
    const std::shared_ptr<Outcome> outcome = outcome_;
    outcome->body.assign(body.data(), body.size());
    HINTERNET const request = handle_.get();
    // The lambda holds its own share of the outcome and a copy of the handle value, because a call
    // given up on may outlive this object. It drops its copy of the body once sent, and reads
    // GetLastError on the thread that made the call.
    if (!wait([outcome, request] {
            const auto size = static_cast<DWORD>(outcome->body.size());
            outcome->ok =
                WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                   size == 0 ? WINHTTP_NO_REQUEST_DATA : outcome->body.data(), size,
                                   size, 0) != FALSE;
            outcome->error = GetLastError();
            outcome->body = std::string();
        })) {
        return false;
    }
    return outcome_->ok || failed(outcome_->error);
}

bool WinHttpRequestWin32::keepHead() {
    HINTERNET const request = handle_.get();
    DWORD size = 0;
    // Without a buffer, this query only learns the block's size in bytes; its failure is expected
    // and ignored.
    WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                        WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
    // The required size includes the terminating null, hence the + 1. 524290 bytes (262145 units)
    // still pass; 524292 bytes are over the limit.
    if (size / sizeof(wchar_t) > kMaxHeaderBytes + 1) {
        tally_.ended(BodyEnd::overLimit);
        return false;
    }
    std::wstring block(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                             block.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
        return failed(GetLastError());
    }
    // On success the size no longer counts the null, so the block shrinks to the header text
    // alone.
    block.resize(size / sizeof(wchar_t));
    rawHeaders_.assign(block.begin(), block.end());
    announced_ = contentLength(request);
    return true;
}

bool WinHttpRequestWin32::receiveResponse() {
    // Once a response has arrived, a second call answers true without touching WinHttp.
    if (tally_.hasResponse()) {
        return true;
    }
    if (!sent_ || !handle_) {
        return false;
    }
    const std::shared_ptr<Outcome> outcome = outcome_;
    HINTERNET const request = handle_.get();
    if (!wait([outcome, request] {
            outcome->ok = WinHttpReceiveResponse(request, nullptr) != FALSE;
            outcome->error = GetLastError();
        })) {
        return false;
    }
    if (!outcome_->ok) {
        return failed(outcome_->error);
    }
    if (!keepHead()) {
        return false;
    }
    // A HEAD request, or an interim, 204 or 304 response, is tallied as 0 bytes and settles
    // complete at once; an announced length past kMaxBodyBytes settles overLimit. In both cases no
    // reading starts, yet the call succeeds, since the response itself arrived.
    const bool hasBody = !head_ && !bodiless(request);
    if (tally_.responded(hasBody ? announced_ : std::optional<std::uint64_t>(0)) && !tally_.end()) {
        // The thread stops once it has read past kMaxBodyBytes; the caller learns of it through
        // the counts checked by fits() and took().
        thread_.startReading(
            [request](char* into, std::size_t room) { return readSome(request, into, room); },
            kMaxBodyBytes);
    }
    return true;
}

bool WinHttpRequestWin32::queryContentLength(std::uint64_t& length) {
    if (!tally_.hasResponse() || !announced_) {
        return false;
    }
    length = *announced_;
    return true;
}

std::optional<std::size_t> WinHttpRequestWin32::bodyBytesReady() {
    if (!tally_.hasResponse()) {
        return std::nullopt;
    }
    if (tally_.end()) {
        // Once an end is settled, only a complete body answers 0, the end-of-body count; any other
        // end fails.
        return tally_.end() == BodyEnd::complete ? std::optional<std::size_t>(0) : std::nullopt;
    }
    const RequestThread::Body body = thread_.waitForBody(deadline_);
    if (body.wait != Wait::done) {
        giveUp(body.wait);
        return std::nullopt;
    }
    // The thread reports an end only after every byte was taken. After reading past the limit,
    // took() has already settled overLimit and reachedEnd() changes nothing.
    if (body.end) {
        if (!body.end->ok) {
            (void)failed(body.end->error);
            return std::nullopt;
        }
        tally_.reachedEnd();
        return tally_.end() == BodyEnd::complete ? std::optional<std::size_t>(0) : std::nullopt;
    }
    return body.ready;
}

bool WinHttpRequestWin32::queryDataAvailable(std::uint32_t& count) {
    const std::optional<std::size_t> ready = bodyBytesReady();
    if (!ready) {
        return false;
    }
    // ready is at most RequestThread::kWindow (64 KB), so the cast loses nothing.
    count = static_cast<std::uint32_t>(*ready);
    // Past the limit the count still goes out, so that the reader learns
    // the body is longer than a fetch keeps; nothing more is read.
    (void)tally_.fits(*ready);
    return true;
}

bool WinHttpRequestWin32::readData(std::span<char> buffer, std::uint32_t& read) {
    if (buffer.empty()) {
        read = 0;
        // An empty buffer reads nothing and does not wait; it only tells whether a response is
        // there.
        return tally_.hasResponse();
    }
    const std::optional<std::size_t> ready = bodyBytesReady();
    if (!ready) {
        return false;
    }
    // With the body complete, ready is 0 and take() copies nothing, so a read of 0 marks the end.
    read = static_cast<std::uint32_t>(thread_.take(buffer));
    (void)tally_.took(read);
    return true;
}

bool WinHttpRequestWin32::queryRawHeaders(std::span<char> buffer, std::uint32_t& lengthBytes) {
    return tally_.hasResponse() && copyRawHeaders(rawHeaders_, buffer, lengthBytes);
}

}  // namespace quorrin::win32
