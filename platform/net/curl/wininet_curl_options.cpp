#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/curl/curl_header_lines.h"
#include "platform/net/curl/curl_request_body.h"
#include "platform/net/curl/curl_request_options.h"
#include "platform/net/curl/curl_request_url.h"
#include "platform/net/curl/wininet_curl_transfer.h"
#include "platform/net/curl/wininet_proxy.h"
#include "platform/net/host_name.h"
#include "platform/net/wininet.h"
#include "platform/text/ascii_case.h"

// How a WinInet request becomes libcurl options.
namespace quorrin::wininet_curl {

namespace {

// WinInet's own limits: a minute to connect, a minute without a byte.
constexpr std::chrono::milliseconds kConnectLimit = std::chrono::minutes(1);
constexpr std::chrono::milliseconds kStallLimit = std::chrono::minutes(1);

bool isSecure(const RequestSettings& s) {
    return (s.flags & INTERNET_FLAG_SECURE) != 0;
}

void setProxy(CURL* curl, const RequestSettings& s) {
    if (s.accessType == INTERNET_OPEN_TYPE_PRECONFIG) {
        return;  // libcurl then reads the system's proxy variables
    }
    std::string proxy;
    if (s.accessType == INTERNET_OPEN_TYPE_PROXY) {
        proxy = proxyForScheme(s.proxyList, isSecure(s) ? "https" : "http");
        const std::string bypass = noProxyList(s.proxyBypass);
        curl_easy_setopt(curl, CURLOPT_NOPROXY, bypass.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());  // empty: no proxy at all
}

// The lines of `block` as WinInet sends them: one line of each name, the
// last one given, where the first one stood.
std::vector<std::string> sentHeaderLines(std::string_view block) {
    std::vector<std::string> lines;
    std::optional<std::string> cookie;
    for (const std::string_view line : headerLines(block)) {
        const std::optional<HeaderField> field = headerField(line);
        if (!field) {
            lines.emplace_back(line);
            continue;
        }
        // WinInet writes the Cookie line after all the others.
        if (equalsIgnoringCase(field->name, "Cookie")) {
            cookie = std::string(line);
            continue;
        }
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const std::string& kept) {
            const std::optional<HeaderField> keptField = headerField(kept);
            return keptField && equalsIgnoringCase(keptField->name, field->name);
        });
        if (same == lines.end()) {
            lines.emplace_back(line);
        } else {
            *same = line;
        }
    }
    if (cookie) {
        lines.push_back(std::move(*cookie));
    }
    return lines;
}

}  // namespace

CurlSlist headerList(std::string_view block) {
    return curlHeaderList(sentHeaderLines(block));
}

std::string requestUrl(const RequestSettings& s) {
    return curlRequestUrl(isSecure(s), s.host, s.port, s.path, NonAsciiPathBytes::asGiven);
}

const char* redirectSchemes(std::uint32_t flags) {
    const bool secure = (flags & INTERNET_FLAG_SECURE) != 0;
    const bool crossAllowed = secure ? (flags & INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP) != 0
                                     : (flags & INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS) != 0;
    if (crossAllowed) {
        return "http,https";
    }
    return secure ? "https" : "http";
}

bool isSendable(const RequestSettings& settings, std::string_view headerBlock) {
    const auto hasLineBreak = [](std::string_view text) {
        return text.find_first_of("\r\n") != std::string_view::npos;
    };
    for (const std::string_view line : headerLines(headerBlock)) {
        if (hasLineBreak(line)) {
            return false;
        }
    }
    return isHostName(settings.host) && !hasLineBreak(settings.agent);
}

bool setRequestOptions(CURL* curl, const RequestSettings& settings, const ByteSet& body) {
    setCurlRequestBasics(
        curl, CurlRequestBasics{
                  .url = requestUrl(settings),
                  .redirectSchemes = redirectSchemes(settings.flags),
                  .followsRedirects = (settings.flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0,
                  .httpVersion = settings.version == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0
                                                                : CURL_HTTP_VERSION_1_1,
                  .connectLimit = kConnectLimit,
                  .silenceLimit = kStallLimit});
    if (!settings.agent.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERAGENT, settings.agent.c_str());
    }
    if ((settings.flags & INTERNET_FLAG_NO_COOKIES) == 0) {
        // A cookie jar for this request alone, so cookies set on the way
        // through a redirect chain travel on; none outlives the request.
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    }
    setProxy(curl, settings);
    return setVerbAndBody(
        curl, settings.verb,
        std::span<const char>(body.data(), static_cast<std::size_t>(body.length())));
}

}  // namespace quorrin::wininet_curl
