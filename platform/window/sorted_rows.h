#pragma once

#include <string_view>
#include <vector>

#include "platform/text/text.h"
#include "platform/window/list_row.h"

namespace quorrin {

// The report list's rows on the window thread: one vector of rows in the
// order they came, and the order a view shows them in.
//
// Sorting by a column orders the rows by the bytes of that column: code
// page 936 puts the common Chinese characters in reading (pinyin) order and
// dates in date order, and comparing bytes converts nothing. Rows that
// arrive while the list is sorted are merged into their places. A row is
// known to the commands by its place in the order of arrival ("arrival
// row"), whatever the view shows at that place ("shown row").
//
// Changes of order come in two steps, so that a view can note what it shows
// before and map it after: appendAtEnd() shows new rows at the end, and
// placeNewest() then merges them in; setRow() changes cells, and placeAgain()
// moves the row to where its new cells belong.
class SortedRows {
  public:
    [[nodiscard]] int size() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] bool sorted() const { return sortColumn_ >= 0; }
    [[nodiscard]] int sortColumn() const { return sortColumn_; }
    [[nodiscard]] bool descending() const { return descending_; }

    // Sorts by `column`; -1 (or a column the rows lack) restores the order
    // of arrival. Equal cells keep the order the rows came in.
    void sortBy(int column, bool descending, int columns);

    // Adds rows, shown at the end in the order they came.
    void appendAtEnd(std::vector<SharedRow> rows);
    // In a sorted list, merges the rows from arrival row `first` on into
    // their places.
    void placeNewest(int first);
    // Gives arrival row `row` new cells; false outside the list.
    bool setRow(int row, SharedRow cells);
    // In a sorted list, moves arrival row `row` to its place.
    void placeAgain(int row);
    // Empties the list and gives its memory back.
    void clear();

    // The arrival row shown at `shownRow`, and back; -1 outside the list.
    [[nodiscard]] int arrivalRow(int shownRow) const;
    [[nodiscard]] int shownRow(int arrivalRow) const;
    // The cell's bytes in code page 936, its row counted in the order of
    // arrival; empty outside the list.
    [[nodiscard]] std::string_view cell(int row, int column) const;
    // The cells of the row shown at `shownRow`.
    [[nodiscard]] std::vector<Text> shownCells(int shownRow, int columns) const;

  private:
    // Whether arrival row a goes before arrival row b in the current sort.
    [[nodiscard]] bool before(int a, int b) const;
    void placeAll();  // shownAt_ from order_

    std::vector<SharedRow> rows_;  // in the order of arrival
    std::vector<int> order_;       // arrival row shown at each place
    std::vector<int> shownAt_;     // place each arrival row is shown at
    int sortColumn_ = -1;
    bool descending_ = false;
};

}  // namespace quorrin
