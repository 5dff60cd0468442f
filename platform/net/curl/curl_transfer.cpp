/*
 * Drives one libcurl exchange for a reader. start() installs the header, body and progress
 * callbacks, which fill the shared State, and pumps until the final header block arrives. fill()
 * and read() then pump further and hand out bytes from `pending`; libcurl is paused while a
 * window's worth of bytes waits unread. advance() turns the pump's result and the State flags into
 * one BodyEnd, which settle() records.
 */
#include "platform/net/curl/curl_transfer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/net/fetch_limits.h"

namespace quorrin {
namespace {

using State = CurlTransfer::State;

// libcurl calls these from C: nothing may be thrown through it, so a failure
// inside, an allocation above all, ends the transfer instead.

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) noexcept {
    using Line = CurlResponseHead::Line;
    // `user` is the &state_ that start() sets as CURLOPT_HEADERDATA.
    auto& s = *static_cast<State*>(user);
    const std::string_view text(data, size * count);
    try {
        // The limit counts the current block plus this line. Returning less than was given makes
        // libcurl end with a write error, and overLimit lets advance() report the real cause.
        if (s.head.block().size() + text.size() > kMaxHeaderBytes) {
            s.overLimit = true;
            return 0;
        }
        const Line line = s.head.take(text);
        // received also restarts, so the body limit counts only the response being kept.
        if (line == Line::Status) {
            s.statusLine = true;
            // A response passed over may have left body bytes of its own.
            s.pending.clear();
            s.offset = 0;
            s.received = 0;
        }
        // finalHeaders is what ends the loop in start().
        if (line == Line::FinalEnd) {
            s.finalHeaders = true;
            if (s.endAfterHeaders) {
                s.endedAfterHeaders = true;
                return 0;  // ends the exchange; reported as a write error
            }
        }
    } catch (...) {
        return 0;
    }
    return text.size();
}

// When no length was announced the value stays -1, which never exceeds the limit.
bool announcedOverLimit(CURL* curl) {
    curl_off_t announced = -1;
    return curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
           announced > static_cast<curl_off_t>(kMaxBodyBytes);
}

size_t onBody(char* data, size_t size, size_t count, void* user) noexcept {
    auto& s = *static_cast<State*>(user);
    const std::string_view bytes(data, size * count);
    // With 64 KiB already unread, the next chunk waits; fill() resumes libcurl once the reader
    // wants more than is ready.
    if (s.pending.size() - s.offset >= CurlTransfer::kWindow) {
        s.paused = true;
        return CURL_WRITEFUNC_PAUSE;  // libcurl keeps these bytes and hands them over again
    }
    // Checked at the first body byte of the kept response, so a body announced as too long ends
    // before any of it is stored.
    if (s.received == 0 && announcedOverLimit(s.curl)) {
        s.overLimit = true;
        return 0;
    }
    try {
        // Drops the bytes already read before appending, so `pending` grows only by unread data.
        if (s.offset > 0) {
            s.pending.erase(0, s.offset);
            s.offset = 0;
        }
        // The bytes past the limit are kept, so that a reader learns the
        // body was longer than a fetch keeps.
        s.pending.append(bytes);
    } catch (...) {
        return 0;
    }
    s.received += bytes.size();
    if (s.received > kMaxBodyBytes) {
        s.overLimit = true;
        return 0;
    }
    return bytes.size();
}

// `stop` is &terms_.stop; a nonzero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK, which
// advance() maps to cancelled.
int onProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
    return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

}  // namespace

// The head parser must know whether redirects are followed, to tell a passed-over 3xx from a final
// one; onBody needs the handle to look up the announced length.
CurlTransfer::CurlTransfer(Terms terms) : terms_(std::move(terms)) {
    state_.head = CurlResponseHead(terms_.followsRedirects);
    state_.curl = curl_.get();
}

CurlTransfer::~CurlTransfer() {
    // A transfer that never got a pump is left alone. Of the reasons, a stop request is checked
    // first, then an exceeded limit.
    if (!end_ && pump_) {
        // The reader went away before the body ended.
        settle(terms_.stop.stop_requested() ? BodyEnd::cancelled
               : state_.overLimit           ? BodyEnd::overLimit
                                            : BodyEnd::cutShort);
    }
}

void CurlTransfer::start(CurlSlist headers, bool endAfterHeaders) {
    // Without a handle nothing can be sent (noResponse); after a stop request nothing is sent
    // (cancelled). pump_ stays null in both cases, so ended() is true.
    if (!curl_ || terms_.stop.stop_requested()) {
        settle(curl_ ? BodyEnd::cancelled : BodyEnd::noResponse);
        return;
    }
    CURL* curl = curl_.get();
    headers_ = std::move(headers);
    state_.endAfterHeaders = endAfterHeaders;
    // The list is kept in headers_ because libcurl reads it during the exchange, not only here.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers_.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state_);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state_);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    // The callbacks keep pointers to state_ and terms_.stop; copying and moving are deleted, so
    // those addresses stay valid.
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &terms_.stop);
    // Without this, libcurl never calls onProgress, and a stop request would go unseen.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (terms_.deadline.count() > 0) {
        // Clamped to LONG_MAX because long may be narrower than the count's type.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::min<std::chrono::milliseconds::rep>(
                             terms_.deadline.count(), LONG_MAX)));
    }
    pump_ = std::make_unique<CurlPump>(curl, terms_.stop);
    // Callers may query the headers as soon as start() returns.
    while (!state_.finalHeaders && advance()) {
    }
}

bool CurlTransfer::requestSent() const {
    // requestSize stays 0 when the query fails, which counts as not sent.
    long requestSize = 0;
    return state_.statusLine ||
           (curl_ &&
            curl_easy_getinfo(curl_.get(), CURLINFO_REQUEST_SIZE, &requestSize) == CURLE_OK &&
            requestSize > 0);
}

std::optional<std::uint64_t> CurlTransfer::announcedLength() const {
    curl_off_t announced = -1;
    // Only the final response's length counts; a negative value means none was announced.
    if (!state_.finalHeaders ||
        curl_easy_getinfo(curl_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) !=
            CURLE_OK ||
        announced < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(announced);
}

bool CurlTransfer::ended() const {
    return !pump_ || pump_->finished();
}

bool CurlTransfer::advance() {
    if (pump_->step()) {
        return true;
    }
    // Only the first outcome is kept, whether it came from start() or from an earlier advance().
    if (!end_) {
        const CURLcode result = pump_->result();
        // An exchange ended on purpose after the headers fails with a write error, yet counts as
        // complete.
        const bool finished = result == CURLE_OK || state_.endedAfterHeaders;
        // A callback abort means a stop. overLimit is checked before a timeout because the limit
        // checks also fail the transfer. E.g. a 200 whose connection drops mid-body has
        // finalHeaders and a failed result, so it settles as cutShort.
        if (result == CURLE_ABORTED_BY_CALLBACK) {
            settle(BodyEnd::cancelled);
        } else if (state_.overLimit) {
            settle(BodyEnd::overLimit);
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            settle(BodyEnd::timedOut);
        } else if (!state_.finalHeaders) {
            settle(BodyEnd::noResponse);
        } else {
            settle(finished ? BodyEnd::complete : BodyEnd::cutShort);
        }
    }
    return false;
}

std::size_t CurlTransfer::fill(std::size_t wanted) {
    // Clamped because at most a window can ever be pending; fill(100000) waits for 65536 bytes at
    // most.
    wanted = std::min(wanted, kWindow);
    while (ready() < wanted && !ended()) {
        // A paused transfer delivers nothing until it is resumed, so pumping alone would spin.
        if (state_.paused) {
            state_.paused = false;
            curl_easy_pause(curl_.get(), CURLPAUSE_CONT);  // may deliver at once
            continue;
        }
        advance();
    }
    return ready();
}

std::size_t CurlTransfer::read(std::span<char> buffer) {
    if (ready() == 0) {
        fill(1);
    }
    if (end_ == BodyEnd::cancelled) {
        return 0;  // cancelled: nothing more is handed out
    }
    const std::size_t count = std::min(buffer.size(), ready());
    if (count == 0) {
        return 0;
    }
    std::memcpy(buffer.data(), state_.pending.data() + state_.offset, count);
    state_.offset += count;
    // Once everything is read, resetting the offset spares onBody its erase.
    if (ready() == 0) {
        state_.pending.clear();  // keeps its capacity for the next bytes
        state_.offset = 0;
    }
    return count;
}

// The slot, when given, is shared with the objects that made this transfer, so the outcome stays
// readable after the transfer is gone.
void CurlTransfer::settle(BodyEnd end) {
    end_ = end;
    if (terms_.bodyEnd) {
        terms_.bodyEnd->store(end);
    }
}

}  // namespace quorrin
