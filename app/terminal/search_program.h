#pragma once

#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/text/text.h"

namespace quorrin::terminal {

// Where the program writes, and whether a person reads it there.
struct ConsoleStreams {
    std::ostream& out;  // rows or addresses
    std::ostream& err;  // status texts, notices, progress, usage errors
    bool outIsTerminal = false;
    bool errIsTerminal = false;
};

// The whole program after start-up: reads the arguments (those after the
// program's name), runs the commands, prints what they found and answers
// the exit status. `defaultSiteBase` is the build's site; `stop` is
// requested by Ctrl-C.
[[nodiscard]] int runSearchProgram(const std::vector<std::string>& args,
                                   const ConsoleStreams& streams, const Text& defaultSiteBase,
                                   std::stop_token stop);

}  // namespace quorrin::terminal
