/*
 * Writes an OutputTable to a stream in one of four formats. writeTable picks the writer and
 * flushes when it is done. JSON lines build each member's key prefix once and quote only text
 * cells. CSV and TSV share one writer that prints the column keys as a heading line and passes
 * every cell through the given field function. The aligned table measures every shown cell once,
 * turns flags into 是 or 否 and escapes control characters, then pads. Each row is read by column
 * index, so every row needs a cell for each column.
 */
#include "app/terminal/output_formats.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/terminal/display_width.h"
#include "app/terminal/field_escapes.h"
#include "app/terminal/terminal_text.h"

namespace quorrin::terminal {
namespace {

// Writes one object per row, with members in column order. Text cells go through jsonString;
// number and flag cells are copied bare, so they must already be JSON values such as 12 or true.
void writeJsonLines(std::ostream& out, const OutputTable& table) {
    // What comes before each member's value is the same on every line.
    std::vector<std::string> memberStarts;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        // Only the first member lacks the comma. With keys title and page, the prefixes are the
        // quoted title plus ":", then "," plus the quoted page plus ":".
        memberStarts.push_back((i == 0 ? "" : ",") + jsonString(table.columns[i].key) + ":");
    }
    for (const std::vector<std::string>& row : table.rows) {
        std::string line = "{";
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            line += memberStarts[i];
            line += table.columns[i].kind == CellKind::text ? jsonString(row[i]) : row[i];
        }
        out << line << "}\n";
    }
}

// The keys, in column order, for the heading line of CSV and TSV.
std::vector<std::string> keysOf(const OutputTable& table) {
    std::vector<std::string> keys;
    for (const OutputColumn& column : table.columns) {
        keys.push_back(column.key);
    }
    return keys;
}

// One line of CSV or TSV.
void writeSeparatedLine(std::ostream& out, const std::vector<std::string>& cells, char separator,
                        std::string_view lineEnd, std::string (*field)(std::string_view)) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            out << separator;
        }
        out << field(cells[i]);
    }
    // The line end also follows the last line, so the output always ends with one.
    out << lineEnd;
}

void writeSeparated(std::ostream& out, const OutputTable& table, char separator,
                    std::string_view lineEnd, std::string (*field)(std::string_view)) {
    // The heading line is written even when there are no rows, so an empty result still gives its
    // keys.
    writeSeparatedLine(out, keysOf(table), separator, lineEnd, field);
    for (const std::vector<std::string>& row : table.rows) {
        writeSeparatedLine(out, row, separator, lineEnd, field);
    }
}

// A flag becomes 是 only for exactly "true" and 否 for anything else. Other cells have their control
// characters escaped.
std::string tableCell(const OutputColumn& column, const std::string& cell) {
    if (column.kind == CellKind::flag) {
        return cell == "true" ? "是" : "否";
    }
    return visibleText(cell);
}

// A cell of the aligned table and the terminal columns it takes.
struct AlignedCell {
    std::string text;
    int width = 0;
};

// Columns two spaces apart, each as wide as its widest cell; the last
// column is not padded.
void writeAligned(std::ostream& out, const OutputTable& table) {
    if (table.rows.empty()) {
        return;
    }
    // Each cell's width is taken once: it sets its column's width and then
    // its own padding.
    const DisplayWidth displayWidth;
    std::vector<int> widths(table.columns.size(), 0);
    const auto cellOf = [&displayWidth, &widths](std::size_t column, std::string text) {
        const int width = displayWidth(text);
        widths[column] = std::max(widths[column], width);
        return AlignedCell{std::move(text), width};
    };
    // Line zero holds the headings and the rows follow it, so headings count toward each column's
    // width too.
    std::vector<std::vector<AlignedCell>> lines(1);
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        lines.front().push_back(cellOf(i, table.columns[i].heading));
    }
    for (const std::vector<std::string>& row : table.rows) {
        std::vector<AlignedCell> cells;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            cells.push_back(cellOf(i, tableCell(table.columns[i], row[i])));
        }
        lines.push_back(std::move(cells));
    }
    for (const std::vector<AlignedCell>& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            text += line[i].text;
            if (i + 1 < line.size()) {
                // The padding is the column width minus this cell's width, plus the two-space gap.
                // A column whose widest cell is 10 wide gives a 4-wide cell 8 spaces.
                text.append(static_cast<std::size_t>(widths[i] - line[i].width + 2), ' ');
            }
        }
        out << text << '\n';
    }
}

}  // namespace

void writeTable(std::ostream& out, const OutputTable& table, OutputFormat format) {
    switch (format) {
        case OutputFormat::jsonLines:
            writeJsonLines(out, table);
            break;
        case OutputFormat::csv:
            writeSeparated(out, table, ',', "\r\n", csvField);
            break;
        case OutputFormat::tsv:
            writeSeparated(out, table, '\t', "\n", tsvField);
            break;
        case OutputFormat::table:
            writeAligned(out, table);
            break;
    }
    // Flushes so that everything written reaches the stream before writeTable returns.
    out.flush();
}

}  // namespace quorrin::terminal
