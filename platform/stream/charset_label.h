#pragma once

#include "platform/text/text.h"

namespace quorrin {

// Whether a declared character-set label may be looked up at all: letters,
// digits and "-_.:" only, 1 to 64 bytes. Anything else (a path, an option
// list, an empty name that a lookup could take for the default set) is
// never handed to a charset database.
[[nodiscard]] bool isPlainLabel(const Text& label);

}  // namespace quorrin
