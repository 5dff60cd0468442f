#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/list_row.h"

namespace quorrin {

using SharedRow = std::shared_ptr<const ListRow>;

// The report list's rows on the window thread: one vector of rows, shown by
// a view. Rows arrive in batches; a row's texts are converted for display
// only when the view asks for them.
class ResultListModel final : public QAbstractTableModel {
  public:
    explicit ResultListModel(QStringList headers, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

    void appendRows(std::vector<SharedRow> rows);
    void replaceRow(int row, SharedRow cells);
    void clear();

    // The cell's bytes in code page 936; empty outside the list.
    [[nodiscard]] std::string_view cellBytes(int row, int column) const;
    [[nodiscard]] const std::vector<SharedRow>& rows() const { return rows_; }

  private:
    QStringList headers_;
    std::vector<SharedRow> rows_;
};

// Sorts the list for the view by the bytes of a column: code page 936 puts
// the common Chinese characters in reading (pinyin) order and dates in date
// order, and comparing bytes converts nothing.
class ResultSortModel final : public QSortFilterProxyModel {
  public:
    explicit ResultSortModel(ResultListModel& rows, QObject* parent = nullptr);

  protected:
    [[nodiscard]] bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    const ResultListModel& rows_;
};

}  // namespace quorrin
