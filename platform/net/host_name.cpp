/*
 * Judges a host and a port by their bytes alone, with no lookup. A host passes when every byte is
 * a name byte, or when it reads as an IPv6 literal, bracketed or not; a port passes when its
 * digits make 1 to 65535.
 */
#include "platform/net/host_name.h"

#include <algorithm>

namespace quorrin {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameByte(char c) {
    return static_cast<unsigned char>(c) >= 0x80 || isLetter(c) || isDigit(c) || c == '-' ||
           c == '.' || c == '_';
}

bool isIpv6Byte(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool isIpv6Literal(std::string_view text) {
    return text.find(':') != std::string_view::npos &&
           std::all_of(text.begin(), text.end(), isIpv6Byte);
}

}  // namespace

bool isHostName(std::string_view host) {
    // Brackets may hold only an IPv6 literal. "[]" is too short for this branch and fails below,
    // since "[" is no name byte.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        return isIpv6Literal(host.substr(1, host.size() - 2));
    }
    return !host.empty() &&
           (std::all_of(host.begin(), host.end(), isNameByte) || isIpv6Literal(host));
}

std::optional<int> portNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return std::nullopt;
    }
    int port = 0;
    for (const char c : digits) {
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > kMaxPort) {
        return std::nullopt;
    }
    return port;
}

}  // namespace quorrin
