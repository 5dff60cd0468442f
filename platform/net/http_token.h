#pragma once

#include <algorithm>
#include <string_view>

// The bytes a request verb and a header name are made of (an HTTP token):
// nothing that could end the name or start another line.
namespace quorrin {

[[nodiscard]] constexpr bool isTokenByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

[[nodiscard]] constexpr bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenByte);
}

}  // namespace quorrin
