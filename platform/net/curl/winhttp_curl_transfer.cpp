#include "platform/net/curl/winhttp_curl_transfer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/net/curl/curl_request_body.h"
#include "platform/net/curl/curl_request_options.h"
#include "platform/text/ascii_case.h"

namespace quorrin::winhttp_curl {
namespace {

constexpr long kReceiveBuffer = 64L << 10;
constexpr std::int64_t kMsPerSecond = 1000;

bool hasHeader(const Settings& s, std::string_view name) {
    return std::any_of(s.headers.begin(), s.headers.end(),
                       [&](const auto& header) { return equalsIgnoringCase(header.first, name); });
}

// The caller's lines as they are, then empty entries that stop libcurl from
// adding headers of its own: only Host (and Content-Length with a body) is
// left to it.
CurlSlist headerList(const Settings& s) {
    CurlSlist list;
    for (const auto& [name, value] : s.headers) {
        // "Name:" alone would remove the header; "Name;" sends it empty.
        list.append((value.empty() ? name + ";" : name + ": " + value).c_str());
    }
    blockCurlOwnHeaders(list, [&s](std::string_view name) { return hasHeader(s, name); });
    return list;
}

std::string requestUrl(const Settings& s) {
    std::string url = s.secure ? "https://" : "http://";
    const bool ipv6 = s.host.find(':') != std::string::npos && !s.host.starts_with('[');
    url += ipv6 ? "[" + s.host + "]" : s.host;
    url += ':';
    url += std::to_string(s.port);
    if (!s.objectName.starts_with('/')) {
        url += '/';
    }
    url += s.objectName;
    return url;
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

// Time-outs of up to the largest int each, added up in 64 bits and handed
// to libcurl no larger than it takes.
long asLong(std::int64_t value) {
    return static_cast<long>(std::min<std::int64_t>(value, LONG_MAX));
}

// WinHttp limits each wait on its own; libcurl knows a limit for setting up
// the connection and a least speed. The second, one byte a second for as
// long as the send or receive limit, ends a peer that stays silent so long.
void setTimeouts(CURL* curl, const Settings& s) {
    if (s.connectMs > 0) {
        const std::int64_t setUp = std::int64_t{std::max(s.resolveMs, 0)} + s.connectMs;
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, asLong(setUp));
    }
    const std::int64_t silenceMs = std::max(s.sendMs, s.receiveMs);
    if (silenceMs > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                         asLong((silenceMs + kMsPerSecond - 1) / kMsPerSecond));
    }
}

}  // namespace

std::chrono::milliseconds deadlineOf(const Settings& s) {
    const auto orDefault = [](int ms, int fallback) {
        return std::int64_t{ms > 0 ? ms : fallback};
    };
    return std::chrono::milliseconds(
        orDefault(s.resolveMs, 0) + orDefault(s.connectMs, kDefaultConnectMs) +
        orDefault(s.sendMs, kDefaultSendMs) + orDefault(s.receiveMs, kDefaultReceiveMs));
}

Prepared prepare(CURL* curl, const Settings& settings, std::span<const char> body) {
    const std::string url = requestUrl(settings);  // libcurl copies it
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // As WinHttp by default: never from https down to http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, settings.secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, settings.redirectsDisabled ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kCurlMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Larger reads than libcurl's 16 KB: a page of a megabyte arrives in a
    // few system calls rather than dozens.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(curl, CURLOPT_PROXY, settings.proxy.c_str());  // empty: none at all
    // Only the proxy list decides; no host is exempted by the environment.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    // libcurl's cookie engine stays off: the caller's cookies travel in its
    // own header lines alone, and the cookies a response sets are read from
    // its header block, so no Cookie line of libcurl's making can join them.
    setTimeouts(curl, settings);
    setLogins(curl, settings);
    const bool endAfterHeaders = setVerbAndBody(curl, settings.verb, body);
    return Prepared{headerList(settings), endAfterHeaders};
}

}  // namespace quorrin::winhttp_curl
