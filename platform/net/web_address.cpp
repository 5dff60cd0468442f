/*
 * Accepts an address only after three checks: no byte at or below space or DEL anywhere, an http
 * or https scheme, and an authority that names a host with an optional port. The authority is cut
 * at the first "/", "?", "#" or "\\" and stripped of user information first.
 */
#include "platform/net/web_address.h"

#include <string_view>

#include "platform/net/host_name.h"
#include "platform/text/ascii_case.h"

namespace quorrin {
namespace {

std::string_view afterScheme(std::string_view text) {
    for (const std::string_view scheme :
         {std::string_view("http://"), std::string_view("https://")}) {
        if (startsWithIgnoringCase(text, scheme)) {
            return text.substr(scheme.size());
        }
    }
    // Any other scheme gives an empty rest, whose empty host then fails in isHostAndPort.
    return {};
}

bool hasControlOrSpace(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// A host and an optional ":" and port; an empty port means the scheme's.
bool isHostAndPort(std::string_view authority) {
    std::size_t hostEnd = authority.find(':');
    // For a bracketed host the closing bracket replaces the colon search. With "[::1]:8080",
    // hostEnd is 5 and the host is "[::1]"; the byte at 5 must then be ":".
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        hostEnd = close == std::string_view::npos ? close : close + 1;
    }
    const std::string_view host = authority.substr(0, hostEnd);
    if (hostEnd >= authority.size()) {
        return isHostName(host);
    }
    const std::string_view port = authority.substr(hostEnd + 1);
    return isHostName(host) && authority[hostEnd] == ':' && (port.empty() || portNumber(port));
}

}  // namespace

bool isWebAddress(const Text& address) {
    const std::string_view text = address.view();
    if (hasControlOrSpace(text)) {
        return false;
    }
    const std::string_view rest = afterScheme(text);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    return isHostAndPort(authority);
}

}  // namespace quorrin
