#pragma once

#include <chrono>
#include <stop_token>

#include "platform/net/fetch_limits.h"
#include "platform/net/system_fetchers.h"
#include "platform/net/win32/body_tally.h"

// The WinInet operations on wininet.dll, used synchronously through the
// ANSI entry points, so that code-page-936 text goes out byte for byte. The
// blocking calls of a request (send, read) run on a thread of the request's
// own, so that a stop request or the exchange's fixed deadline ends the
// wait at once; the call given up on is ended by closing its handle. The
// body and the header block are held to the fetch limits.
namespace quorrin {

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
    BodyEndSlot bodyEnd_ = newBodyEndSlot();
};

}  // namespace quorrin
