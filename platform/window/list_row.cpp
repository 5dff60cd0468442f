/*
 * Keeps a row's cells in one string of zero-ended texts. span walks the zero bytes to find a
 * column, cell reads through it, and withCell builds a new buffer with one cell's bytes swapped,
 * leaving this row as it was.
 */
#include "platform/window/list_row.h"

#include <utility>

namespace quorrin {

// A new row holds one zero byte per column, each an empty cell; a zero or negative count gives a
// row with no columns.
ListRow::ListRow(int columns)
    : cells_(static_cast<std::size_t>(columns > 0 ? columns : 0), '\0'),
      columns_(columns > 0 ? columns : 0) {}

std::pair<std::size_t, std::size_t> ListRow::span(int column) const {
    std::size_t start = 0;
    for (int c = 0; c < column; ++c) {
        // Each zero byte ends one cell, so cell `column` starts just after the column-th zero: for
        // "ab\0\0cd\0", column 2 starts at 4 and runs 2 bytes, "cd".
        start = cells_.find('\0', start) + 1;
    }
    return {start, cells_.find('\0', start) - start};
}

std::string_view ListRow::cell(int column) const {
    if (column < 0 || column >= columns_) {
        return {};
    }
    const auto [start, length] = span(column);
    return std::string_view(cells_).substr(start, length);
}

ListRow ListRow::withCell(int column, const Text& text) const {
    if (column < 0 || column >= columns_) {
        // A column out of range gives back an unchanged copy.
        return *this;
    }
    const auto [start, length] = span(column);
    std::string cells;
    cells.reserve(cells_.size() - length + text.view().size());
    // Bytes before the cell, then the new text, then everything from the old cell's ending zero
    // on, so every other cell and its terminator keep their place.
    cells.append(cells_, 0, start).append(text.view()).append(cells_, start + length);
    return ListRow(columns_, std::move(cells));
}

}  // namespace quorrin
