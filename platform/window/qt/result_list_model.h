#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/window/list_row.h"
#include "platform/window/sorted_rows.h"

namespace quorrin {

// The report list's rows as a Qt model: the rows and their order are a
// SortedRows; this tells the view of each change, keeping its selection
// and current row on the same rows when the order changes. A row's texts
// are converted for display only when the view asks for them.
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
    [[nodiscard]] int arrivalRow(int shownRow) const { return rows_.arrivalRow(shownRow); }
    // The cell's bytes in code page 936, its row counted in the order of
    // arrival; empty outside the list.
    [[nodiscard]] std::string_view cellBytes(int row, int column) const {
        return rows_.cell(row, column);
    }
    // The cells of the row the view shows at `shownRow`.
    [[nodiscard]] std::vector<Text> shownCells(int shownRow) const {
        return rows_.shownCells(shownRow, columnCount());
    }

  private:
    // Changes the order and tells the view, keeping its selection and
    // current row on the same rows.
    void reorder(const std::function<void()>& change);

    QStringList headers_;
    SortedRows rows_;
};

}  // namespace quorrin
