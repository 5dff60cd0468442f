/*
 * Builds the two tables the terminal program prints and converts each code page 936 text to UTF-8
 * as it fills the cells. rowsTable uses the first three cells of each listed row plus its page.
 * sharesTable writes validity as the strings "true" or "false" for its flag column. Both tables
 * write pages with std::to_string, so their number columns hold bare digits.
 */
#include "app/terminal/output_table.h"

#include "app/terminal/terminal_text.h"

namespace quorrin::terminal {

OutputTable rowsTable(const std::vector<ListedRow>& rows) {
    OutputTable table{{{"title", "结果"},
                       {"sharer", "分享人"},
                       {"shareTime", "分享时间"},
                       {"page", "页", CellKind::number}},
                      {}};
    for (const ListedRow& row : rows) {
        table.rows.push_back({utf8Of(row.cells[0]), utf8Of(row.cells[1]), utf8Of(row.cells[2]),
                              std::to_string(row.page)});
    }
    return table;
}

OutputTable sharesTable(const std::vector<ShareOutcome>& shares) {
    OutputTable table{{{"title", "结果"},
                       {"page", "页", CellKind::number},
                       {"address", "下载地址"},
                       {"valid", "有效", CellKind::flag}},
                      {}};
    for (const ShareOutcome& share : shares) {
        table.rows.push_back({utf8Of(share.title), std::to_string(share.page),
                              utf8Of(share.address), share.valid ? "true" : "false"});
    }
    return table;
}

}  // namespace quorrin::terminal
