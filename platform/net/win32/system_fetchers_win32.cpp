/*
 * Backs the platform factories on Windows with the WinHttp and WinInet fetchers, each bound to the
 * caller's stop token.
 */
#include "platform/net/system_fetchers.h"
#include "platform/net/win32/winhttp_win32.h"
#include "platform/net/win32/wininet_win32.h"

namespace quorrin {

std::unique_ptr<SystemWinHttp> makeWinHttp(std::stop_token stop) {
    return std::make_unique<WinHttpWin32>(std::move(stop));
}

std::unique_ptr<SystemWinInet> makeWinInet(std::stop_token stop) {
    return std::make_unique<WinInetWin32>(std::move(stop));
}

}  // namespace quorrin
