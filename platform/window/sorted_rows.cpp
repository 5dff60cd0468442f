/*
 * Keeps three vectors in step: rows_ in arrival order, order_ with the arrival row at each shown
 * place, and shownAt_ as its inverse, which placeAll() rebuilds after each reorder. before() is
 * the one ordering used by full sorts, merges and single-row moves. New rows first land at the end
 * of order_ at their own arrival index, and placeNewest() or placeAgain() moves them only while a
 * sort column is set.
 */
#include "platform/window/sorted_rows.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quorrin {

bool SortedRows::before(int a, int b) const {
    if (sortColumn_ < 0) {
        return a < b;
    }
    // Ties fall back to arrival order even when descending, so rows 4 and 9 with equal cells show
    // 4 first either way and the order is total.
    const int order = cell(a, sortColumn_).compare(cell(b, sortColumn_));
    if (order == 0) {
        return a < b;
    }
    return descending_ ? order > 0 : order < 0;
}

void SortedRows::placeAll() {
    shownAt_.resize(order_.size());
    for (std::size_t place = 0; place < order_.size(); ++place) {
        shownAt_[static_cast<std::size_t>(order_[place])] = static_cast<int>(place);
    }
}

void SortedRows::sortBy(int column, bool descending, int columns) {
    // Asking for column 7 of 5 gives -1, the order of arrival.
    sortColumn_ = column >= 0 && column < columns ? column : -1;
    descending_ = descending;
    std::sort(order_.begin(), order_.end(), [this](int a, int b) { return before(a, b); });
    placeAll();
}

void SortedRows::appendAtEnd(std::vector<SharedRow> rows) {
    const int first = size();
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    for (int row = first; row < size(); ++row) {
        order_.push_back(row);
        // A new row's place equals its arrival index, because order_ and rows_ grow together.
        shownAt_.push_back(row);
    }
}

void SortedRows::placeNewest(int first) {
    if (!sorted() || first < 0 || first >= size()) {
        return;
    }
    const auto added = order_.begin() + first;
    // Only the new tail is sorted and then merged with the already sorted front, which avoids
    // sorting the whole list again.
    std::sort(added, order_.end(), [this](int a, int b) { return before(a, b); });
    std::inplace_merge(order_.begin(), added, order_.end(),
                       [this](int a, int b) { return before(a, b); });
    placeAll();
}

bool SortedRows::setRow(int row, SharedRow cells) {
    if (row < 0 || row >= size()) {
        return false;
    }
    rows_[static_cast<std::size_t>(row)] = std::move(cells);
    return true;
}

void SortedRows::placeAgain(int row) {
    if (!sorted() || row < 0 || row >= size()) {
        return;
    }
    order_.erase(order_.begin() + shownAt_[static_cast<std::size_t>(row)]);
    // With the row taken out, order_ is sorted again, which lower_bound requires to find its new
    // place.
    order_.insert(std::lower_bound(order_.begin(), order_.end(), row,
                                   [this](int a, int b) { return before(a, b); }),
                  row);
    placeAll();
}

void SortedRows::clear() {
    // Released, not only emptied: a cleared list of 50,000 rows gives its
    // memory back.
    std::vector<SharedRow>().swap(rows_);
    std::vector<int>().swap(order_);
    std::vector<int>().swap(shownAt_);
}

int SortedRows::arrivalRow(int shownRow) const {
    if (shownRow < 0 || shownRow >= size()) {
        return -1;
    }
    return order_[static_cast<std::size_t>(shownRow)];
}

int SortedRows::shownRow(int arrivalRow) const {
    if (arrivalRow < 0 || arrivalRow >= size()) {
        return -1;
    }
    return shownAt_[static_cast<std::size_t>(arrivalRow)];
}

std::string_view SortedRows::cell(int row, int column) const {
    if (row < 0 || row >= size()) {
        return {};
    }
    return rows_[static_cast<std::size_t>(row)]->cell(column);
}

std::vector<Text> SortedRows::shownCells(int shownRow, int columns) const {
    // Outside the list the row is -1 and cell() gives empty views, so every text comes back empty;
    // a negative column count gives an empty vector.
    const int row = arrivalRow(shownRow);
    std::vector<Text> cells;
    cells.reserve(static_cast<std::size_t>(columns > 0 ? columns : 0));
    for (int column = 0; column < columns; ++column) {
        cells.emplace_back(cell(row, column));
    }
    return cells;
}

}  // namespace quorrin
