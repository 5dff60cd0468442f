#pragma once

#include <string>
#include <vector>

#include "app/terminal/console_window_runtime.h"

namespace quorrin::terminal {

enum class CellKind {
    text,
    number,  // digits, written bare in JSON
    flag,    // "true" or "false", written bare in JSON
};

struct OutputColumn {
    std::string key;      // JSON member, CSV and TSV heading
    std::string heading;  // the aligned table's heading, as the window's list names it
    CellKind kind = CellKind::text;
};

// What the program prints, in UTF-8, before it takes a format.
struct OutputTable {
    std::vector<OutputColumn> columns;
    std::vector<std::vector<std::string>> rows;  // one cell per column
};

// The listed rows: title, sharer, share time, page.
[[nodiscard]] OutputTable rowsTable(const std::vector<ListedRow>& rows);
// The resolved or expired shares: title, page, address, valid.
[[nodiscard]] OutputTable sharesTable(const std::vector<ShareOutcome>& shares);

}  // namespace quorrin::terminal
