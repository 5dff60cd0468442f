/*
 * Backs the platform's WinHttp and WinInet factories with the libcurl implementations, each given
 * the caller's stop token.
 */
#include "platform/net/curl/winhttp_curl.h"
#include "platform/net/curl/wininet_curl.h"
#include "platform/net/system_fetchers.h"

namespace quorrin {

std::unique_ptr<SystemWinHttp> makeWinHttp(std::stop_token stop) {
    return std::make_unique<WinHttpCurl>(std::move(stop));
}

std::unique_ptr<SystemWinInet> makeWinInet(std::stop_token stop) {
    return std::make_unique<WinInetCurl>(std::move(stop));
}

}  // namespace quorrin
