#pragma once

#include <memory>
#include <stop_token>

#include "platform/net/body_end.h"
#include "platform/net/winhttp.h"
#include "platform/net/wininet.h"

// The WinHttp and WinInet of the system the program is built for: the real
// ones on Windows, the libcurl stand-ins elsewhere. Code above the platform
// takes them from here and never names an implementation.
namespace quorrin {

// WinHttp that also tells how the body of its last transfer ended.
class SystemWinHttp : public WinHttp {
  public:
    // noResponse until a transfer made through this object ends.
    [[nodiscard]] virtual BodyEnd bodyEnd() const = 0;
};

// WinInet that also tells how the body of its last transfer ended.
class SystemWinInet : public WinInet {
  public:
    // noResponse until a transfer made through this object ends.
    [[nodiscard]] virtual BodyEnd bodyEnd() const = 0;
};

// A stop request on `stop` ends a transfer under way at once, and any later
// one before it starts.
[[nodiscard]] std::unique_ptr<SystemWinHttp> makeWinHttp(std::stop_token stop);
[[nodiscard]] std::unique_ptr<SystemWinInet> makeWinInet(std::stop_token stop);

// What every caller gets unless it brings its own; it cannot be cancelled.
[[nodiscard]] const WinHttp& defaultWinHttp();
[[nodiscard]] const WinInet& defaultWinInet();

}  // namespace quorrin
