/*
 * Holds the report rows as shared, read-only rows and sorts them for the view by raw cell bytes. A
 * batch of rows is added between beginInsertRows and endInsertRows, a row is swapped in place with
 * one dataChanged over its columns, and clear drops everything inside a model reset. The proxy's
 * lessThan gets source indexes and reads their bytes straight through cellBytes, so sorting
 * converts no text.
 */
#include "platform/qt/result_list_model.h"

#include <utility>

#include "platform/qt/qt_text.h"

namespace quorrin {

ResultListModel::ResultListModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children: only the invisible root, an invalid index, has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    // A row outside the list gives empty bytes and so an empty string.
    return toQString(Text(cellBytes(index.row(), index.column())));
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size()) {
        return headers_.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ResultListModel::appendRows(std::vector<SharedRow> rows) {
    // Without this, an empty batch would announce a last row before the first.
    if (rows.empty()) {
        return;
    }
    const int first = rowCount();
    // With 10 rows and a batch of 3, rows 10 to 12 are announced before the vector grows.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ResultListModel::replaceRow(int row, SharedRow cells) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    rows_[static_cast<std::size_t>(row)] = std::move(cells);
    // The change covers the whole row, from column 0 to the last.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ResultListModel::clear() {
    beginResetModel();
    // Released, not only emptied: a cleared list of 50,000 rows gives its
    // memory back.
    std::vector<SharedRow>().swap(rows_);
    endResetModel();
}

std::string_view ResultListModel::cellBytes(int row, int column) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    return rows_[static_cast<std::size_t>(row)]->cell(column);
}

ResultSortModel::ResultSortModel(ResultListModel& rows, QObject* parent)
    : QSortFilterProxyModel(parent), rows_(rows) {
    setSourceModel(&rows);
}

bool ResultSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Comparison is byte by byte, with bytes compared as unsigned values.
    const int order = rows_.cellBytes(left.row(), left.column())
                          .compare(rows_.cellBytes(right.row(), right.column()));
    // Equal cells keep the order the rows came in.
    return order != 0 ? order < 0 : left.row() < right.row();
}

}  // namespace quorrin
