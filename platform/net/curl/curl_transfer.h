#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "platform/net/body_end.h"
#include "platform/net/curl/curl_holder.h"
#include "platform/net/curl/curl_perform.h"
#include "platform/net/curl/curl_response_head.h"

// One libcurl exchange as the WinHttp and WinInet stand-ins run it. The
// request goes out and the final response's header block comes in when it
// starts; the body then streams through a window of at most kWindow bytes,
// so the exchange itself never holds a whole body. It ends at a deadline
// whatever the server does, at once on a stop request, and as soon as the
// body or the header block grows past the fetch limits.
namespace quorrin {

class CurlTransfer {
  public:
    struct Terms {
        // libcurl follows a 3xx that names a Location.
        bool followsRedirects = false;
        // From start() to the last byte; 0 or less: none of its own.
        std::chrono::milliseconds deadline{0};
        std::stop_token stop;
        BodyEndSlot bodyEnd;  // may be empty
    };

    // The most body bytes waiting to be read before the transfer holds back.
    static constexpr std::size_t kWindow = std::size_t{64} << 10;

    explicit CurlTransfer(Terms terms);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    CurlTransfer(CurlTransfer&&) = delete;
    CurlTransfer& operator=(CurlTransfer&&) = delete;

    // The handle to set the request's options on before start(); nullptr
    // when libcurl could not make one.
    [[nodiscard]] CURL* handle() const { return curl_.get(); }

    // Sends the request with `headers` as its header list (kept until the
    // transfer ends) and waits for the final response's header block or the
    // end of the exchange. `endAfterHeaders`: the exchange ends at that
    // block (a HEAD that carries a body, see setVerbAndBody).
    void start(CurlSlist headers, bool endAfterHeaders);

    // True when request bytes went out or an answer came.
    [[nodiscard]] bool requestSent() const;
    // True once any status line came in, a passed-over one included.
    [[nodiscard]] bool statusLineArrived() const { return state_.statusLine; }
    [[nodiscard]] bool finalHeadersArrived() const { return state_.finalHeaders; }
    // The final response's lines, each closed by CRLF, blank line included.
    [[nodiscard]] const std::string& headerBlock() const { return state_.head.block(); }
    // The body length the final response announced; nothing when it
    // announced none.
    [[nodiscard]] std::optional<std::uint64_t> announcedLength() const;

    // Waits until `wanted` body bytes (kWindow at most) are ready or the
    // transfer has ended; answers how many are ready.
    std::size_t fill(std::size_t wanted);
    // Hands out up to buffer.size() ready bytes, waiting for the first one;
    // 0 once the body has ended, and after a stop request.
    std::size_t read(std::span<char> buffer);
    // True once the transfer has ended (or never started).
    [[nodiscard]] bool ended() const;
    // How the body ended; nothing while the transfer runs.
    [[nodiscard]] std::optional<BodyEnd> end() const { return end_; }

    // What the callbacks fill in.
    struct State {
        CurlResponseHead head;
        CURL* curl = nullptr;
        bool statusLine = false;
        bool finalHeaders = false;
        bool endAfterHeaders = false;
        bool endedAfterHeaders = false;
        bool overLimit = false;
        bool paused = false;  // libcurl holds bytes back until some are read
        std::size_t received = 0;
        std::string pending;  // body bytes not yet handed out, from `offset`
        std::size_t offset = 0;
    };

  private:
    [[nodiscard]] std::size_t ready() const { return state_.pending.size() - state_.offset; }
    // One round of the pump; false once the transfer has ended.
    bool advance();
    void settle(BodyEnd end);

    const Terms terms_;
    CurlSlist headers_;
    CurlHolder curl_;
    State state_;
    std::optional<BodyEnd> end_;
    std::unique_ptr<CurlPump> pump_;  // last: detaches the handle first
};

}  // namespace quorrin
