#pragma once

#include <chrono>
#include <stop_token>

#include "platform/net/body_end.h"
#include "platform/net/curl/curl_transfer.h"
#include "platform/net/fetch_limits.h"
#include "platform/net/system_fetchers.h"

// The WinInet operations on libcurl: HTTP/1.1 (or 1.0 when asked), only http
// and https, redirects included, TLS certificates verified, and a request
// header block sent as WinInet sends it (one line of each name, the Cookie
// line last), with no header of libcurl's own beyond Host
// (and Content-Length when there is a body). Sending waits for the final
// response's headers; the body then streams through the reads, so it is
// held by the reader alone. An exchange ends by a fixed deadline, and once
// its body or header block grows past the fetch limits.
namespace quorrin {

class WinInetCurl final : public SystemWinInet {
  public:
    WinInetCurl() = default;
    // A stop request on `stop` ends a transfer under way at once, and any
    // later one before it starts. `deadline` replaces kWinInetDeadline.
    explicit WinInetCurl(std::stop_token stop,
                         std::chrono::milliseconds deadline = kWinInetDeadline)
        : stop_(std::move(stop)), deadline_(deadline) {}

    [[nodiscard]] std::unique_ptr<InternetSession> open(const Text& agent, std::uint32_t accessType,
                                                        const Text& proxyList,
                                                        const Text& proxyBypass) const override;

    // How the body of the last transfer made through this object ended;
    // noResponse from each open() until a transfer ends.
    [[nodiscard]] BodyEnd bodyEnd() const override;

  private:
    std::stop_token stop_;
    std::chrono::milliseconds deadline_ = kWinInetDeadline;
    BodyEndSlot bodyEnd_ = newBodyEndSlot();
};

}  // namespace quorrin
