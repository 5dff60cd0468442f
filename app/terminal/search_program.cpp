/*
 * Runs the terminal program once. It parses the arguments, answers usage errors, help and version
 * directly, then runs the session with progress on standard error. It prints the rows, or the
 * shares in resolve mode, in the chosen format, and returns the exit status the result and the
 * stop give.
 */
#include "app/terminal/search_program.h"

#include "app/terminal/console_report.h"
#include "app/terminal/exit_status.h"
#include "app/terminal/output_formats.h"
#include "app/terminal/search_options.h"
#include "app/terminal/search_session.h"
#include "app/terminal/usage_text.h"

namespace quorrin::terminal {

int runSearchProgram(const std::vector<std::string>& args, const ConsoleStreams& streams,
                     const Text& defaultSiteBase, std::stop_token stop) {
    const ParsedOptions parsed = parseOptions(args, defaultSiteBase);
    if (!parsed.error.empty()) {
        streams.err << "quorrin-search: " << parsed.error << "\n"
                    << "Try 'quorrin-search --help' for more information.\n";
        // Usage errors print nothing on standard output and return kBadUsage.
        return exit_status::kBadUsage;
    }
    const SearchOptions& options = parsed.options;
    // Help is checked before version, so with both only the usage text is printed.
    if (options.help) {
        streams.out << usageText(defaultSiteBase);
        return exit_status::kFound;
    }
    if (options.version) {
        streams.out << versionText();
        return exit_status::kFound;
    }

    SessionResult result;
    {
        // Progress only where a person watches it move, and only for walks
        // of more than one page.
        ConsoleReport report(streams.err,
                             streams.errIsTerminal && options.mode != SearchMode::firstPage);
        // The report exists only inside this block, so its lifetime ends before the table is
        // written to out.
        result = runSession(options, stop, report);
    }
    // With no --format, a terminal gets the aligned table and anything else gets JSON lines.
    const OutputFormat format = options.format.value_or(
        streams.outIsTerminal ? OutputFormat::table : OutputFormat::jsonLines);
    writeTable(
        streams.out,
        options.mode == SearchMode::resolve ? sharesTable(result.shares) : rowsTable(result.rows),
        format);
    // The stop is checked after printing, so rows found before Ctrl-C are still written.
    return exitStatusOf(result, options.mode, stop.stop_requested());
}

}  // namespace quorrin::terminal
