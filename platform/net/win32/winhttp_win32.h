#pragma once

#include <stop_token>

#include "platform/net/system_fetchers.h"
#include "platform/net/win32/body_tally.h"

// The WinHttp operations on Winhttp.dll, used synchronously. The blocking
// calls of a request (send, receive, query available data, read) run on a
// thread of the request's own, so that a stop request or the exchange's
// deadline (all four time-outs together) ends the wait at once; the call
// given up on is ended by closing its handle. The body and the header
// block are held to the fetch limits.
namespace quorrin {

class WinHttpWin32 final : public SystemWinHttp {
  public:
    WinHttpWin32() = default;
    // A stop request on `stop` ends a transfer under way at once, and any
    // later one before it starts.
    explicit WinHttpWin32(std::stop_token stop) : stop_(std::move(stop)) {}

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
