/*
 * Produces the texts for --help and --version. The help text names the build's site after
 * converting it from code page 936 to UTF-8.
 */
#include "app/terminal/usage_text.h"

#include "app/terminal/terminal_text.h"

namespace quorrin::terminal {

std::string usageText(const Text& defaultSiteBase) {
    // The literals before the site join at compile time into one literal; the + with utf8Of's
    // std::string makes the rest ordinary string concatenation.
    return "Usage: quorrin-search [OPTIONS] KEYWORD\n"
           "Searches the share-index site for KEYWORD and lists the matching rows of the\n"
           "first result page: title, sharer, share time and page.\n"
           "\n"
           "  --all             list the matching rows of every result page the first\n"
           "                    page announces\n"
           "  --resolve TITLE   walk those pages to the listed row titled TITLE, print its\n"
           "                    download address and whether the share is still valid\n"
           "  --format FORMAT   json (JSON lines), csv, tsv or table; the default is\n"
           "                    table on a terminal and json otherwise\n"
           "  --site BASE       the site's http or https address, instead of\n"
           "                    " +
           utf8Of(defaultSiteBase) +
           "\n"
           "  -h, --help        show this text\n"
           "      --version     show the version\n"
           "\n"
           "Rows go to standard output in UTF-8; status and progress to standard error.\n"
           "Ctrl-C stops and still prints the rows found so far.\n"
           "\n"
           "Exit status: 0 rows found or address resolved; 1 nothing found, share expired\n"
           "or title not listed; 2 the site could not be reached or a page failed;\n"
           "64 bad usage; 130 stopped by Ctrl-C.\n";
}

// QUORRIN_VERSION is joined to the surrounding literals at compile time, so it must expand to a
// string literal.
std::string versionText() {
    return "quorrin-search " QUORRIN_VERSION "\n";
}

}  // namespace quorrin::terminal
