#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/text/text.h"

namespace quorrin::terminal {

enum class SearchMode {
    firstPage,  // the matching rows of the first result page
    allPages,   // search, then load every page the first one announces
    resolve,    // as allPages, then resolve the row with the given title
};

enum class OutputFormat {
    jsonLines,
    csv,
    tsv,
    table,  // aligned columns for a person
};

// What the command line asks for. Texts are already in code page 936.
struct SearchOptions {
    Text keyword;
    SearchMode mode = SearchMode::firstPage;
    Text resolveTitle;
    std::optional<OutputFormat> format;  // none: chosen by where the output goes
    Text siteBase;                       // scheme and host, no trailing "/"
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    SearchOptions options;
    std::string error;  // empty when the command line is good
};

// The arguments after the program name. `defaultSiteBase` is the build's
// site. With --help or --version no keyword is needed.
[[nodiscard]] ParsedOptions parseOptions(const std::vector<std::string>& args,
                                         const Text& defaultSiteBase);

}  // namespace quorrin::terminal
