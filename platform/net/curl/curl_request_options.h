#pragma once

#include <curl/curl.h>

#include <chrono>
#include <string>

// What the WinHttp and WinInet exchanges set on libcurl alike.
namespace quorrin {

// Redirects libcurl follows before it gives up on a chain.
inline constexpr long kCurlMaxRedirects = 10;

struct CurlRequestBasics {
    std::string url;
    // The schemes a followed redirect may lead to, as libcurl lists them.
    const char* redirectSchemes = "http,https";
    bool followsRedirects = true;
    long httpVersion = CURL_HTTP_VERSION_1_1;
    // The longest the connection may take to set up; 0: no limit of its own.
    std::chrono::milliseconds connectLimit{0};
    // The longest the peer may stay silent, counted in whole seconds
    // (rounded up); 0: no limit of its own.
    std::chrono::milliseconds silenceLimit{0};
};

// The address, http and https alone, the redirect rules, the protocol
// version, verified certificates, the path sent as given (no dot segment
// resolved), no signal, and the two waits. libcurl copies the address.
void setCurlRequestBasics(CURL* curl, const CurlRequestBasics& basics);

}  // namespace quorrin
