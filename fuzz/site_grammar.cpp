// The site grammar over any page, keyword and title.
#include <cstdlib>
#include <string_view>

#include "app/site_grammar.h"
#include "fuzz/fuzz_input.h"
#include "platform/text/text_ops.h"

namespace quorrin::fuzz {
namespace {

// Plain byte search; an empty piece is found in any page, so an empty result from the grammar
// passes every check made with this.
bool holds(const Text& page, const Text& piece) {
    return page.view().find(piece.view()) != std::string_view::npos;
}

// Every cell of the three column lists must be non-empty and stand verbatim in the page.
void checkColumns(const Text& page) {
    const site::ColumnLists lists = site::extractColumns(page);
    for (const TextArray* list : {&lists.titles, &lists.sharers, &lists.shareTimes}) {
        for (const Text& cell : list->items()) {
            if (cell.empty() || !holds(page, cell)) {
                std::abort();
            }
        }
    }
}

void checkRows(const Text& page, const Text& keyword) {
    const site::ColumnLists lists = site::extractColumns(page);
    const std::vector<site::ResultRow> rows = site::matchingRows(page, keyword);
    // Rows come from titles, so there can be no more rows than titles.
    if (rows.size() > static_cast<std::size_t>(lists.titles.count())) {
        std::abort();
    }
    // The rows are the matching titles' rows, in page order.
    std::size_t next = 0;
    for (int i = 1; i <= lists.titles.count(); ++i) {
        if (!site::titleMatches(lists.titles.at(i), keyword)) {
            continue;
        }
        // Testing next against the row count first catches too few rows before rows[next] is read.
        if (next >= rows.size() ||
            rows[next] != site::rowAt(lists.titles, lists.sharers, lists.shareTimes, i)) {
            std::abort();
        }
        ++next;
    }
    // A row left over here matches no title.
    if (next != rows.size()) {
        std::abort();
    }
}

// The count text, the fileview fragment and the download address must each stand in the page, and
// the file id must be at most 8 bytes and end its fragment; pageCount and shareStillValid are only
// run, not checked.
void checkPieces(const Text& page, const Text& title) {
    const Text countText = site::pageCountText(page);
    if (!holds(page, countText)) {
        std::abort();
    }
    (void)site::pageCount(countText);
    const Text fragment = site::fileviewFragment(page, title);
    const Text fileId = site::fileIdOf(fragment);
    if (!holds(page, fragment) || fileId.length() > 8 ||
        !fragment.view().ends_with(fileId.view())) {
        std::abort();
    }
    if (!holds(page, site::downloadAddress(page))) {
        std::abort();
    }
    (void)site::shareStillValid(page, title);
}

}  // namespace
}  // namespace quorrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    // Keyword, title and page come in that order as zero-separated texts, so the page ends at the
    // next zero byte.
    const Text keyword = in.text();
    const Text title = in.text();
    const Text page = in.text();
    fuzz::checkColumns(page);
    fuzz::checkRows(page, keyword);
    fuzz::checkPieces(page, title);
    return 0;
}
