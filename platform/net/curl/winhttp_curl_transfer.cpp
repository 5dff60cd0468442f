#include "platform/net/curl/winhttp_curl_transfer.h"

#include <algorithm>
#include <cstdint>

#include "platform/net/curl/curl_header_lines.h"
#include "platform/net/curl/curl_request_body.h"
#include "platform/net/curl/curl_request_options.h"
#include "platform/net/curl/curl_request_url.h"

namespace quorrin::winhttp_curl {
namespace {

constexpr long kReceiveBuffer = 64L << 10;

// The caller's lines as WinHttp sends them, "Name: value".
std::vector<std::string> wireLines(const Settings& s) {
    std::vector<std::string> lines;
    lines.reserve(s.headers.size());
    for (const auto& [name, value] : s.headers) {
        lines.push_back(name + ": " + value);
    }
    return lines;
}

void setLogins(CURL* curl, const Settings& s) {
    if (s.server.set) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, s.server.userName.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, s.server.password.c_str());
    }
    if (s.proxyLogin.set) {
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, s.proxyLogin.userName.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, s.proxyLogin.password.c_str());
    }
}

// WinHttp limits each wait on its own. Here resolving counts into setting up
// the connection, and the longer of the send and receive limits is how long
// the peer may stay silent. Time-outs of up to the largest int each are
// added up in 64 bits.
std::chrono::milliseconds connectLimit(const Settings& s) {
    if (s.connectMs <= 0) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(std::int64_t{std::max(s.resolveMs, 0)} + s.connectMs);
}

std::chrono::milliseconds silenceLimit(const Settings& s) {
    return std::chrono::milliseconds(std::max({s.sendMs, s.receiveMs, 0}));
}

}  // namespace

std::chrono::milliseconds deadlineOf(const Settings& s) {
    return winHttpDeadline(WinHttpTimeouts{s.resolveMs, s.connectMs, s.sendMs, s.receiveMs});
}

Prepared prepare(CURL* curl, const Settings& settings, std::span<const char> body) {
    setCurlRequestBasics(
        curl,
        CurlRequestBasics{.url = curlRequestUrl(settings.secure, settings.host, settings.port,
                                                settings.objectName, NonAsciiPathBytes::escaped),
                          // As WinHttp by default: never from https down to http.
                          .redirectSchemes = settings.secure ? "https" : "http,https",
                          .followsRedirects = !settings.redirectsDisabled,
                          .httpVersion = CURL_HTTP_VERSION_1_1,
                          .connectLimit = connectLimit(settings),
                          .silenceLimit = silenceLimit(settings)});
    // Larger reads than libcurl's 16 KB: a page of a megabyte arrives in a
    // few system calls rather than dozens.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(curl, CURLOPT_PROXY, settings.proxy.c_str());  // empty: none at all
    // Only the proxy list decides; no host is exempted by the environment.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    // libcurl's cookie engine stays off: the caller's cookies travel in its
    // own header lines alone, and the cookies a response sets are read from
    // its header block, so no Cookie line of libcurl's making can join them.
    setLogins(curl, settings);
    const bool endAfterHeaders = setVerbAndBody(curl, settings.verb, body);
    return Prepared{curlHeaderList(wireLines(settings)), endAfterHeaders};
}

}  // namespace quorrin::winhttp_curl
