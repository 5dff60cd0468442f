#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/window/list_row.h"

namespace quorrin {

using SharedRow = std::shared_ptr<const ListRow>;

// The report list's rows on the window thread: one vector of rows in the
// order they came, shown by a view, and the order the view shows them in.
// Rows arrive in batches; a row's texts are converted for display only when
// the view asks for them.
//
// Sorting by a column orders the rows by the bytes of that column: code
// page 936 puts the common Chinese characters in reading (pinyin) order and
// dates in date order, and comparing bytes converts nothing. Rows that
// arrive while the list is sorted are merged into their places. A row is
// known to the commands by its place in the order of arrival, whatever the
// view shows.
class ResultListModel final : public QAbstractTableModel {
  public:
    explicit ResultListModel(QStringList headers, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    // column -1 restores the order of arrival.
    void sort(int column, Qt::SortOrder order) override;

    void appendRows(std::vector<SharedRow> rows);
    // `row` counts in the order of arrival.
    void replaceRow(int row, SharedRow cells);
    void clear();

    // The row in the order of arrival that the view shows at `shownRow`;
    // -1 for none.
    [[nodiscard]] int arrivalRow(int shownRow) const;
    // The cell's bytes in code page 936, its row counted in the order of
    // arrival; empty outside the list.
    [[nodiscard]] std::string_view cellBytes(int row, int column) const;
    // The cells of the row the view shows at `shownRow`.
    [[nodiscard]] std::vector<Text> shownCells(int shownRow) const;

  private:
    // Whether arrival row a goes before arrival row b in the current sort.
    [[nodiscard]] bool before(int a, int b) const;
    void placeAll();  // shownAt_ from order_
    // Changes order_ and tells the view, keeping its selection and current
    // row on the same rows.
    void reorder(const std::function<void()>& change);

    QStringList headers_;
    std::vector<SharedRow> rows_;  // in the order of arrival
    std::vector<int> order_;       // arrival row shown at each place
    std::vector<int> shownAt_;     // place each arrival row is shown at
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace quorrin
