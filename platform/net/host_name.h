#pragma once

#include <optional>
#include <string_view>

// What may stand as the host and port of an address. A host is read by more
// than one party (libcurl, the browser); anything that one of them could
// read as user information, a path, a query or a second host is refused, so
// that a host always names the server it seems to name.
namespace quorrin {

inline constexpr int kMaxPort = 65535;

// A registered name (letters, digits, "-", "." and "_", and non-ASCII bytes
// for an international name) or an IP literal: digits and dots, or an IPv6
// address of hex digits, ":" and "." with or without its brackets.
[[nodiscard]] bool isHostName(std::string_view host);

// The port that `digits` name: 1 to 65535, decimal digits only.
[[nodiscard]] std::optional<int> portNumber(std::string_view digits);

}  // namespace quorrin
