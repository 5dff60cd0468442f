/*
 * Shows the rows of a SortedRows in an owner-data list view: the view holds only a count and the
 * selection states, and asks for each cell's text through LVN_GETDISPINFOW, which notify() answers
 * from rows_. Callers name rows in arrival order, the view in shown order, and rows_ maps between
 * the two. Every change of order goes through reorder(), which saves the selection and focus as
 * arrival rows, lets the order change, then sets them again at those rows' new shown places.
 */
#include "platform/window/win32/report_list.h"

#include <algorithm>
#include <utility>

#include "platform/window/win32/wide_text.h"

namespace quorrin {

ReportList::ReportList(HWND list, int columns, std::function<void()> selectionChanged,
                       std::function<void()> countChanged)
    : list_(list),
      columns_(columns),
      selectionChanged_(std::move(selectionChanged)),
      countChanged_(std::move(countChanged)) {
    // The mask equals the value, so these three styles are turned on and the list's other extended
    // styles stay as they are.
    ListView_SetExtendedListViewStyleEx(
        list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP,
        LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
    showCount();
}

void ReportList::showCount() {
    // Only the rows that come into sight are painted; nothing scrolls.
    ListView_SetItemCountEx(list_, rows_.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void ReportList::clear() {
    rows_.clear();
    ListView_DeleteAllItems(list_);
    // Both callbacks run even when the list was empty already.
    selectionChanged_();
    countChanged_();
}

void ReportList::append(std::vector<SharedRow> rows) {
    if (rows.empty()) {
        return;
    }
    // Unsorted rows show in arrival order, so new rows fall below the old ones and only the count
    // changes; no earlier row moves.
    if (!rows_.sorted()) {
        rows_.appendAtEnd(std::move(rows));
        showCount();
    } else {
        reorder([&] {
            const int first = rows_.size();
            rows_.appendAtEnd(std::move(rows));
            // `first` is the arrival index of the first new row: with 5 rows held and 3 appended,
            // placeNewest(5) places rows 5 to 7.
            rows_.placeNewest(first);
        });
    }
    countChanged_();
}

void ReportList::replace(int row, SharedRow cells) {
    if (!rows_.setRow(row, std::move(cells))) {
        return;
    }
    if (rows_.sorted()) {
        // New cells may move the row in the sort order.
        reorder([&] { rows_.placeAgain(row); });
        return;
    }
    const int shown = rows_.shownRow(row);
    ListView_RedrawItems(list_, shown, shown);
}

void ReportList::sortBy(int column, bool descending) {
    reorder([&] { rows_.sortBy(column, descending, columns_); });
    markHeader();
}

void ReportList::headerClicked(int column) {
    // Sorted by column 2 ascending, a click on 2 asks for descending; another click finds it
    // descending and asks for ascending; a click on column 3 sorts it ascending.
    sortBy(column, rows_.sortColumn() == column && !rows_.descending());
}

void ReportList::markHeader() {
    HWND header = ListView_GetHeader(list_);
    for (int column = 0; column < columns_; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!Header_GetItem(header, column, &item)) {
            continue;
        }
        // Every header loses its arrow first, so when sorted by -1 none keeps one.
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == rows_.sortColumn()) {
            item.fmt |= rows_.descending() ? HDF_SORTDOWN : HDF_SORTUP;
        }
        Header_SetItem(header, column, &item);
    }
}

void ReportList::reorder(const std::function<void()>& change) {
    // Kept as arrival rows, since after change() a shown index may hold another row.
    std::vector<int> selected;
    for (const int shown : selectedShownRows()) {
        selected.push_back(rows_.arrivalRow(shown));
    }
    const int focused = rows_.arrivalRow(ListView_GetNextItem(list_, -1, LVNI_FOCUSED));
    // While true, the LVN_ITEMCHANGED each state call below sends does not reach
    // selectionChanged_, which runs once at the end.
    reordering_ = true;
    change();
    ListView_SetItemCountEx(list_, rows_.size(), LVSICF_NOSCROLL);
    ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (const int row : selected) {
        ListView_SetItemState(list_, rows_.shownRow(row), LVIS_SELECTED, LVIS_SELECTED);
    }
    if (focused >= 0) {
        ListView_SetItemState(list_, rows_.shownRow(focused), LVIS_FOCUSED, LVIS_FOCUSED);
    }
    reordering_ = false;
    // Any shown place may hold a different row now, so the whole view is repainted.
    InvalidateRect(list_, nullptr, FALSE);
    selectionChanged_();
}

int ReportList::selectedRow() const {
    const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    if (focused >= 0 && ListView_GetItemState(list_, focused, LVIS_SELECTED) != 0) {
        return rows_.arrivalRow(focused);
    }
    return rows_.arrivalRow(ListView_GetNextItem(list_, -1, LVNI_SELECTED));
}

std::vector<int> ReportList::selectedShownRows() const {
    std::vector<int> shown;
    for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(list_, row, LVNI_SELECTED)) {
        shown.push_back(row);
    }
    return shown;
}

bool ReportList::notify(NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != list_) {
        return false;
    }
    switch (header.code) {
        case LVN_GETDISPINFOW: {
            // The header names the notification; the whole of it is the
            // list's display-info structure.
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
            if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
                cellText_ = toWide(rows_.cell(rows_.arrivalRow(item.iItem), item.iSubItem));
                // Leaves room for the terminator: with cchTextMax 260 and a 300-character cell,
                // 259 characters are copied and the terminator goes at index 259.
                const std::size_t length =
                    std::min(cellText_.size(), static_cast<std::size_t>(item.cchTextMax - 1));
                cellText_.copy(item.pszText, length);
                item.pszText[length] = L'\0';
            }
            result = 0;
            return true;
        }
        case LVN_ODFINDITEMW:
            // No search by typing: a prefix of a title is rarely what a
            // user types, and answering 0 would select the first row.
            result = -1;
            return true;
        case LVN_COLUMNCLICK:
            headerClicked(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            result = 0;
            return true;
        case LVN_ITEMCHANGED:
        case LVN_ODSTATECHANGED:
            if (!reordering_) {
                selectionChanged_();
            }
            // The parent may want to hear of it too.
            return false;
        default:
            return false;
    }
}

}  // namespace quorrin
