/*
 * Presents shared result rows to a Qt view as a flat table whose columns are the headers. Rows are
 * kept in arrival order inside rows_, and each shown position is mapped to an arrival row before
 * its cells are read. Sorting, appending to a sorted list and replacing a row in one all go
 * through reorder, which keeps persistent indexes, and with them the view's selection, on the same
 * rows.
 */
#include "platform/window/qt/result_list_model.h"

#include <utility>

#include "platform/window/qt/qt_text.h"

namespace quorrin {

ResultListModel::ResultListModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: below any valid index there are no rows or columns.
    return parent.isValid() ? 0 : rows_.size();
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    // A tool tip shows the same full cell text as the display.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    // index.row() is the shown position; arrivalRow turns it into the stored row before the cell
    // is read.
    return toQString(Text(cellBytes(arrivalRow(index.row()), index.column())));
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size()) {
        return headers_.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ResultListModel::reorder(const std::function<void()>& change) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are noted by arrival row before the change and mapped back through
    // shownRow afterwards; one with a negative arrival row becomes an invalid index.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> arrival;
    arrival.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        arrival.push_back(arrivalRow(index.row()));
    }
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = arrival[static_cast<std::size_t>(i)];
        after.append(row < 0 ? QModelIndex() : index(rows_.shownRow(row), before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultListModel::sort(int column, Qt::SortOrder order) {
    reorder([&] { rows_.sortBy(column, order == Qt::DescendingOrder, columnCount()); });
}

void ResultListModel::appendRows(std::vector<SharedRow> rows) {
    if (rows.empty()) {
        return;
    }
    const int first = rowCount();
    // Adding 3 rows to a list of 5 announces rows 5 to 7.
    const int last = first + static_cast<int>(rows.size()) - 1;
    // First shown at the end, in the order they came...
    beginInsertRows({}, first, last);
    rows_.appendAtEnd(std::move(rows));
    endInsertRows();
    if (!rows_.sorted()) {
        return;
    }
    // ...then, in a sorted list, merged into their places.
    reorder([&] { rows_.placeNewest(first); });
}

void ResultListModel::replaceRow(int row, SharedRow cells) {
    // A row that setRow refuses is left alone and nothing is signalled.
    if (!rows_.setRow(row, std::move(cells))) {
        return;
    }
    if (rows_.sorted()) {
        // The new cells may belong elsewhere in the order.
        reorder([&] { rows_.placeAgain(row); });
        return;
    }
    // Unsorted, the row keeps its place, so only its cells are reported changed, across every
    // column.
    const int shown = rows_.shownRow(row);
    emit dataChanged(index(shown, 0), index(shown, columnCount() - 1));
}

void ResultListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

}  // namespace quorrin
