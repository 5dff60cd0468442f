#pragma once

#include <stop_token>

#include "platform/net/body_end.h"
#include "platform/net/curl/curl_transfer.h"
#include "platform/net/system_fetchers.h"

// The WinHttp operations on libcurl: HTTP/1.1, only http and https (on
// redirects too, and never from https down to http), TLS certificates
// verified, and the request header block sent as added, with no header of
// libcurl's own beyond Host (and Content-Length when there is a body); no
// cookie is stored or sent but the caller's own lines. Header lines go out
// in UTF-8, as WinHttp writes them; user names and passwords in code page
// 936, the ANSI code page here, so the bytes a caller wrote arrive
// unchanged; response header bytes are read back in code page 936 too. The
// object name goes out as UTF-8
// with spaces, control bytes and non-ASCII bytes percent-escaped. Sending
// waits for the final response's headers; the body then streams through
// the reads, so it is held by the reader alone. An exchange ends by a
// deadline of all four time-outs together, and once its body or header
// block grows past the fetch limits.
namespace quorrin {

class WinHttpCurl final : public SystemWinHttp {
  public:
    WinHttpCurl() = default;
    // A stop request on `stop` ends a transfer under way at once, and any
    // later one before it starts.
    explicit WinHttpCurl(std::stop_token stop) : stop_(std::move(stop)) {}

    [[nodiscard]] bool checkPlatform() const override;
    [[nodiscard]] std::optional<UrlComponents> crackUrl(const std::u16string& url) const override;
    [[nodiscard]] std::unique_ptr<WinHttpSession> open(
        std::uint32_t accessType, const std::u16string& proxyName) const override;

    // How the body of the last transfer made through this object ended;
    // noResponse from each open() until a transfer ends.
    [[nodiscard]] BodyEnd bodyEnd() const override;

  private:
    std::stop_token stop_;
    BodyEndSlot bodyEnd_ = newBodyEndSlot();
};

}  // namespace quorrin
