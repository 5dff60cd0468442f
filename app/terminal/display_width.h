#pragma once

#include <string_view>

namespace quorrin::terminal {

// The columns UTF-8 text takes on a terminal: two for a Chinese character,
// none for a combining mark, one for anything unreadable.
[[nodiscard]] int displayWidth(std::string_view utf8);

}  // namespace quorrin::terminal
