/*
 * Splits an http or https address held in UTF-16 into scheme, host, port, path and extra
 * information by searching for separators, with no decoding and no check of the host's characters
 * beyond brackets and emptiness. The two helpers serve it: one compares the scheme without letter
 * case, the other narrows and parses a port.
 */
#include "platform/net/curl/winhttp_url.h"

#include <algorithm>
#include <string>

#include "platform/net/host_name.h"

namespace quorrin {
namespace {

constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;

// Only `text` is folded, A to Z by adding 32, so `lower` must already be in lower case.
bool equalsIgnoringCase(std::u16string_view text, std::u16string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char16_t a, char16_t b) {
               return (a >= u'A' && a <= u'Z' ? static_cast<char16_t>(a + 32) : a) == b;
           });
}

// A port is ASCII digits alone; anything wider is no port.
std::optional<int> portNumber(std::u16string_view digits) {
    std::string narrow;
    for (const char16_t c : digits) {
        if (c > 0x7F) {
            return std::nullopt;
        }
        narrow.push_back(static_cast<char>(c));
    }
    return quorrin::portNumber(narrow);
}

}  // namespace

std::optional<UrlComponents> crackHttpUrl(std::u16string_view url) {
    // The first "://" anywhere is taken, and schemeName keeps the scheme in the letter case it was
    // given.
    const std::size_t schemeEnd = url.find(u"://");
    if (schemeEnd == std::u16string_view::npos) {
        return std::nullopt;
    }
    UrlComponents parts;
    const std::u16string_view scheme = url.substr(0, schemeEnd);
    if (equalsIgnoringCase(scheme, u"http")) {
        parts.scheme = INTERNET_SCHEME_HTTP;
        parts.port = kHttpPort;
    } else if (equalsIgnoringCase(scheme, u"https")) {
        parts.scheme = INTERNET_SCHEME_HTTPS;
        parts.port = kHttpsPort;
    } else {
        return std::nullopt;
    }
    parts.schemeName = scheme;

    const std::u16string_view rest = url.substr(schemeEnd + 3);
    const std::size_t authorityEnd = std::min(rest.find_first_of(u"/?#"), rest.size());
    std::u16string_view authority = rest.substr(0, authorityEnd);
    const std::size_t at = authority.rfind(u'@');
    if (at != std::u16string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::size_t hostEnd = authority.size();
    if (authority.starts_with(u'[')) {
        const std::size_t close = authority.find(u']');
        if (close == std::u16string_view::npos) {
            return std::nullopt;
        }
        hostEnd = close + 1;
        // After "]" only a port or nothing may follow, so "[::1]x" fails.
        if (hostEnd < authority.size() && authority[hostEnd] != u':') {
            return std::nullopt;
        }
    } else {
        hostEnd = std::min(authority.find(u':'), authority.size());
    }
    parts.hostName = authority.substr(0, hostEnd);
    if (parts.hostName.empty()) {
        return std::nullopt;
    }
    if (hostEnd < authority.size()) {
        const std::u16string_view digits = authority.substr(hostEnd + 1);
        if (!digits.empty()) {
            const std::optional<int> port = portNumber(digits);
            if (!port) {
                return std::nullopt;
            }
            parts.port = *port;
        }
    }

    const std::u16string_view tail = rest.substr(authorityEnd);
    const std::size_t extraStart = std::min(tail.find_first_of(u"?#"), tail.size());
    parts.urlPath = tail.substr(0, extraStart);
    parts.extraInfo = tail.substr(extraStart);
    return parts;
}

}  // namespace quorrin
