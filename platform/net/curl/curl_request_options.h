#pragma once

#include <curl/curl.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/net/curl/curl_holder.h"

// What the WinHttp and WinInet exchanges set on libcurl alike.
namespace quorrin {

// Redirects libcurl follows before it gives up on a chain.
inline constexpr long kCurlMaxRedirects = 10;

// The headers libcurl would add of its own besides Host and Content-Length.
inline constexpr std::array<std::string_view, 4> kCurlOwnHeaders{"Accept", "Expect", "Content-Type",
                                                                 "Proxy-Connection"};

// Appends an empty entry ("Name:", which removes the header) for each of
// libcurl's own headers that `hasHeader(name)` says the caller's lines lack,
// so that only Host (and Content-Length with a body) is left to libcurl.
template <typename HasHeader>
void blockCurlOwnHeaders(CurlSlist& list, const HasHeader& hasHeader) {
    for (const std::string_view own : kCurlOwnHeaders) {
        if (!hasHeader(own)) {
            list.append((std::string(own) + ":").c_str());
        }
    }
}

}  // namespace quorrin
