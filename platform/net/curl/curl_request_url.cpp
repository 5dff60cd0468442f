/*
 * Builds the address libcurl fetches: curlRequestUrl puts together the scheme, host and port, then
 * adds the path after passing it through escapedRequestPath.
 */
#include "platform/net/curl/curl_request_url.h"

namespace quorrin {

std::string escapedRequestPath(std::string_view path, NonAsciiPathBytes nonAscii) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    const bool escapeHigh = nonAscii == NonAsciiPathBytes::escaped;
    std::string escaped;
    escaped.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // A space, control bytes and DEL are always escaped, and bytes above 0x7F only when asked;
        // e.g. a space becomes "%20" and 0xC3 becomes "%C3", in upper-case hex with the high
        // nibble first.
        if (byte <= 0x20 || byte == 0x7F || (escapeHigh && byte > 0x7F)) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string curlRequestUrl(bool secure, std::string_view host, int port, std::string_view path,
                           NonAsciiPathBytes nonAscii) {
    std::string url = secure ? "https://" : "http://";
    // A colon in a host that does not open with '[' marks a bare IPv6 literal, so "::1" becomes
    // "[::1]".
    const bool bareIpv6 = host.find(':') != std::string_view::npos && !host.starts_with('[');
    if (bareIpv6) {
        url += '[';
    }
    url += host;
    if (bareIpv6) {
        url += ']';
    }
    if (port != 0) {
        url += ':';
        url += std::to_string(port);
    }
    if (!path.starts_with('/')) {
        url += '/';
    }
    return url + escapedRequestPath(path, nonAscii);
}

}  // namespace quorrin
