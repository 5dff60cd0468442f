#include "platform/net/curl/curl_request_options.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quorrin {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;

// Handed to libcurl no larger than it takes.
long asLong(std::int64_t value) {
    return static_cast<long>(std::min<std::int64_t>(value, LONG_MAX));
}

// libcurl knows a limit for setting up the connection and a least speed;
// the second, one byte a second for as long as the silence limit, ends a
// peer that stays silent so long.
void setWaits(CURL* curl, std::chrono::milliseconds connectLimit,
              std::chrono::milliseconds silenceLimit) {
    if (connectLimit.count() > 0) {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, asLong(connectLimit.count()));
    }
    if (silenceLimit.count() > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                         asLong((silenceLimit.count() + kMsPerSecond - 1) / kMsPerSecond));
    }
}

}  // namespace

void setCurlRequestBasics(CURL* curl, const CurlRequestBasics& basics) {
    curl_easy_setopt(curl, CURLOPT_URL, basics.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, basics.redirectSchemes);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, basics.followsRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kCurlMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, basics.httpVersion);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    setWaits(curl, basics.connectLimit, basics.silenceLimit);
}

}  // namespace quorrin
