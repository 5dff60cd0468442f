#pragma once

#include <string_view>

// Whether header lines separated by CRLF hold a CR or LF of their own: such
// a line break would let a value start a line of its own, so a request
// with one is not sent.
namespace quorrin::win32 {

template <typename Unit>
[[nodiscard]] bool hasLoneLineBreak(std::basic_string_view<Unit> lines) {
    constexpr Unit kBreaks[] = {Unit('\r'), Unit('\n'), Unit(0)};
    for (std::size_t at = lines.find_first_of(kBreaks); at != std::basic_string_view<Unit>::npos;
         at = lines.find_first_of(kBreaks, at + 2)) {
        if (lines[at] == Unit('\n') || at + 1 >= lines.size() || lines[at + 1] != Unit('\n')) {
            return true;
        }
    }
    return false;
}

}  // namespace quorrin::win32
