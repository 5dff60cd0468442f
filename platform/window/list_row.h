#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/text/text.h"

namespace quorrin {

// One row of a report list: its cells' texts kept in one buffer, each ended
// by a zero byte (a text never holds one), so a row costs little more than
// its bytes. A row is never changed: writing a cell makes a new row, which
// lets the window thread and a worker hold the same row without a lock.
class ListRow {
  public:
    explicit ListRow(int columns);

    [[nodiscard]] int columns() const { return columns_; }
    // Empty for a column the row does not have.
    [[nodiscard]] std::string_view cell(int column) const;
    [[nodiscard]] ListRow withCell(int column, const Text& text) const;

  private:
    ListRow(int columns, std::string cells) : cells_(std::move(cells)), columns_(columns) {}
    // Where the cell starts in cells_, and its length.
    [[nodiscard]] std::pair<std::size_t, std::size_t> span(int column) const;

    std::string cells_;
    int columns_;
};

// Rows are shared between the worker's mirror and the window's list.
using SharedRow = std::shared_ptr<const ListRow>;

}  // namespace quorrin
