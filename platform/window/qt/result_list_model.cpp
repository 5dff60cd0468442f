#include "platform/window/qt/result_list_model.h"

#include <algorithm>
#include <utility>

#include "platform/window/qt/qt_text.h"

namespace quorrin {

ResultListModel::ResultListModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    return toQString(Text(cellBytes(arrivalRow(index.row()), index.column())));
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size()) {
        return headers_.at(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ResultListModel::before(int a, int b) const {
    if (sortColumn_ < 0) {
        return a < b;
    }
    const int order = cellBytes(a, sortColumn_).compare(cellBytes(b, sortColumn_));
    // Equal cells keep the order the rows came in.
    if (order == 0) {
        return a < b;
    }
    return sortOrder_ == Qt::AscendingOrder ? order < 0 : order > 0;
}

void ResultListModel::placeAll() {
    shownAt_.resize(order_.size());
    for (std::size_t place = 0; place < order_.size(); ++place) {
        shownAt_[static_cast<std::size_t>(order_[place])] = static_cast<int>(place);
    }
}

void ResultListModel::reorder(const std::function<void()>& change) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> arrival;
    arrival.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        arrival.push_back(arrivalRow(index.row()));
    }
    change();
    placeAll();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = arrival[static_cast<std::size_t>(i)];
        after.append(row < 0 ? QModelIndex()
                             : index(shownAt_[static_cast<std::size_t>(row)], before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultListModel::sort(int column, Qt::SortOrder order) {
    reorder([&] {
        sortColumn_ = column >= 0 && column < columnCount() ? column : -1;
        sortOrder_ = order;
        std::sort(order_.begin(), order_.end(), [this](int a, int b) { return before(a, b); });
    });
}

void ResultListModel::appendRows(std::vector<SharedRow> rows) {
    if (rows.empty()) {
        return;
    }
    const int first = rowCount();
    const int last = first + static_cast<int>(rows.size()) - 1;
    // First shown at the end, in the order they came...
    beginInsertRows({}, first, last);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    for (int row = first; row <= last; ++row) {
        order_.push_back(row);
        shownAt_.push_back(row);
    }
    endInsertRows();
    if (sortColumn_ < 0) {
        return;
    }
    // ...then, in a sorted list, merged into their places.
    reorder([&] {
        const auto added = order_.begin() + first;
        std::sort(added, order_.end(), [this](int a, int b) { return before(a, b); });
        std::inplace_merge(order_.begin(), added, order_.end(),
                           [this](int a, int b) { return before(a, b); });
    });
}

void ResultListModel::replaceRow(int row, SharedRow cells) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    rows_[static_cast<std::size_t>(row)] = std::move(cells);
    if (sortColumn_ >= 0) {
        // The new cells may belong elsewhere in the order.
        reorder([&] {
            order_.erase(order_.begin() + shownAt_[static_cast<std::size_t>(row)]);
            order_.insert(std::lower_bound(order_.begin(), order_.end(), row,
                                           [this](int a, int b) { return before(a, b); }),
                          row);
        });
        return;
    }
    const int shown = shownAt_[static_cast<std::size_t>(row)];
    emit dataChanged(index(shown, 0), index(shown, columnCount() - 1));
}

void ResultListModel::clear() {
    beginResetModel();
    // Released, not only emptied: a cleared list of 50,000 rows gives its
    // memory back.
    std::vector<SharedRow>().swap(rows_);
    std::vector<int>().swap(order_);
    std::vector<int>().swap(shownAt_);
    endResetModel();
}

int ResultListModel::arrivalRow(int shownRow) const {
    if (shownRow < 0 || shownRow >= rowCount()) {
        return -1;
    }
    return order_[static_cast<std::size_t>(shownRow)];
}

std::vector<Text> ResultListModel::shownCells(int shownRow) const {
    const int row = arrivalRow(shownRow);
    std::vector<Text> cells;
    cells.reserve(static_cast<std::size_t>(columnCount()));
    for (int column = 0; column < columnCount(); ++column) {
        cells.emplace_back(cellBytes(row, column));
    }
    return cells;
}

std::string_view ResultListModel::cellBytes(int row, int column) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    return rows_[static_cast<std::size_t>(row)]->cell(column);
}

}  // namespace quorrin
