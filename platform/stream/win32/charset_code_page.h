#pragma once

#include <optional>

#include "platform/text/text.h"

namespace quorrin {

// The code page the system reads a declared character set in, by the
// system's charset database (MLang's); nothing when it knows no such set.
// The calling thread must have entered COM.
[[nodiscard]] std::optional<unsigned> codePageOf(const Text& label);

}  // namespace quorrin
