// quorrin-search: the share-index search from a terminal.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/site_grammar.h"
#include "app/terminal/interrupt_watch.h"
#include "app/terminal/search_program.h"
#include "platform/net/curl/curl_global.h"

int main(int argc, char** argv) {
    // First, before any thread: Ctrl-C must reach only the watch.
    const quorrin::terminal::InterruptWatch interrupts;
    quorrin::ensureCurlInitialised();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const quorrin::terminal::ConsoleStreams streams{
        std::cout, std::cerr, isatty(STDOUT_FILENO) == 1, isatty(STDERR_FILENO) == 1};
    return quorrin::terminal::runSearchProgram(args, streams, quorrin::site::siteBase(),
                                               interrupts.stopToken());
}
