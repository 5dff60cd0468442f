#pragma once

#include <chrono>
#include <stop_token>

#include "platform/net/system_fetchers.h"
#include "platform/net/win32/body_tally.h"

// The WinInet operations on wininet.dll, used synchronously through the
// ANSI entry points, so that code-page-936 text goes out byte for byte. The
// blocking calls of a request (send, read) run on a thread of the request's
// own, so that a stop request or the exchange's fixed deadline ends the
// wait at once; the call given up on is ended by closing its handle. The
// body and the header block are held to the fetch limits.
namespace quorrin {

// The longest a WinInet exchange may take from sending to its last byte.
// WinInet's own limits (a minute to connect, a minute without a byte) stay
// within it; a server that keeps sending a trickle is ended by it.
inline constexpr std::chrono::milliseconds kWinInetDeadline = std::chrono::minutes(2);

class WinInetWin32 final : public SystemWinInet {
  public:
    WinInetWin32() = default;
    // A stop request on `stop` ends a transfer under way at once, and any
    // later one before it starts. `deadline` replaces kWinInetDeadline.
    explicit WinInetWin32(std::stop_token stop,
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
    win32::BodyEndSlot bodyEnd_ = std::make_shared<std::atomic<BodyEnd>>(BodyEnd::noResponse);
};

}  // namespace quorrin
