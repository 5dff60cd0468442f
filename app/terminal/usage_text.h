#pragma once

#include <string>

#include "platform/text/text.h"

namespace quorrin::terminal {

// --help: how to call the program, naming the build's site.
[[nodiscard]] std::string usageText(const Text& defaultSiteBase);

// --version: "quorrin-search <project version>".
[[nodiscard]] std::string versionText();

}  // namespace quorrin::terminal
