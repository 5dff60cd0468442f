#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/window/list_row.h"
#include "platform/window/sorted_rows.h"

namespace quorrin {

// The report list on Win32: a SysListView32 in report view with
// LVS_OWNERDATA over the rows of a SortedRows, so the view holds no copy of
// a row and asks only for the cells it paints. Adding rows only changes the
// view's count. Sorting keeps the selection and the focus on the same rows.
// Window thread only.
class ReportList {
  public:
    // `list` is an owner-data report view with its columns.
    // `selectionChanged` runs when the user's selection may have changed,
    // `countChanged` when rows came or went.
    ReportList(HWND list, int columns, std::function<void()> selectionChanged,
               std::function<void()> countChanged);

    [[nodiscard]] HWND handle() const { return list_; }
    [[nodiscard]] const SortedRows& rows() const { return rows_; }

    void clear();
    void append(std::vector<SharedRow> rows);
    // `row` counts in the order of arrival.
    void replace(int row, SharedRow cells);
    // Sorts by `column` (-1: the order of arrival) and marks its header.
    void sortBy(int column, bool descending);
    // A click on a column's header: sorts by it, the other way round when
    // it is sorted by it already.
    void headerClicked(int column);

    // The selected row, counted in the order of arrival: the focused row
    // when it is selected, else the first selected one shown; -1 for none.
    [[nodiscard]] int selectedRow() const;
    // The selected rows as the view shows them, top to bottom.
    [[nodiscard]] std::vector<int> selectedShownRows() const;

    // A notification from the list to its parent; answers whether it was
    // the list's own business, with the answer for the list in `result`.
    bool notify(NMHDR& header, LRESULT& result);

  private:
    // Changes the order and shows it, the selection and focus kept on
    // their rows; the selection is reported once, after the change.
    void reorder(const std::function<void()>& change);
    void showCount();
    void markHeader();

    HWND list_;
    int columns_;
    std::function<void()> selectionChanged_;
    std::function<void()> countChanged_;
    SortedRows rows_;
    bool reordering_ = false;
    std::wstring cellText_;  // the last cell handed to the view
};

}  // namespace quorrin
