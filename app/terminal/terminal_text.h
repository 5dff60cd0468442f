#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/text.h"

// The terminal speaks UTF-8 and the client code page 936: texts cross over
// here, once, on their way in (arguments) and out (rows and messages).
namespace quorrin::terminal {

// The argument in code page 936; nothing when code page 936 cannot hold it
// (a character it lacks, or bytes that are not UTF-8): converting back must
// give the argument unchanged.
[[nodiscard]] std::optional<Text> codePage936Of(std::string_view utf8);

[[nodiscard]] std::string utf8Of(const Text& text);

// The text with its control characters written out (\t, \n, \r, \xHH), so
// that mark-up from the site cannot move the cursor or recolour a terminal.
[[nodiscard]] std::string visibleText(std::string_view utf8);

}  // namespace quorrin::terminal
