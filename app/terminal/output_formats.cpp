#include "app/terminal/output_formats.h"

#include <string>
#include <vector>

#include "app/terminal/display_width.h"
#include "app/terminal/field_escapes.h"
#include "app/terminal/terminal_text.h"

namespace quorrin::terminal {
namespace {

void writeJsonLines(std::ostream& out, const OutputTable& table) {
    for (const std::vector<std::string>& row : table.rows) {
        std::string line = "{";
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const OutputColumn& column = table.columns[i];
            line += (i == 0 ? "" : ",") + jsonString(column.key) + ":";
            line += column.kind == CellKind::text ? jsonString(row[i]) : row[i];
        }
        out << line << "}\n";
    }
}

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
    out << lineEnd;
}

void writeSeparated(std::ostream& out, const OutputTable& table, char separator,
                    std::string_view lineEnd, std::string (*field)(std::string_view)) {
    writeSeparatedLine(out, keysOf(table), separator, lineEnd, field);
    for (const std::vector<std::string>& row : table.rows) {
        writeSeparatedLine(out, row, separator, lineEnd, field);
    }
}

std::string tableCell(const OutputColumn& column, const std::string& cell) {
    if (column.kind == CellKind::flag) {
        return cell == "true" ? "是" : "否";
    }
    return visibleText(cell);
}

// Columns two spaces apart, each as wide as its widest cell; the last
// column is not padded.
void writeAligned(std::ostream& out, const OutputTable& table) {
    if (table.rows.empty()) {
        return;
    }
    std::vector<std::vector<std::string>> lines(1);
    for (const OutputColumn& column : table.columns) {
        lines.front().push_back(column.heading);
    }
    for (const std::vector<std::string>& row : table.rows) {
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            cells.push_back(tableCell(table.columns[i], row[i]));
        }
        lines.push_back(std::move(cells));
    }
    std::vector<int> widths(table.columns.size(), 0);
    for (const std::vector<std::string>& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            widths[i] = std::max(widths[i], displayWidth(line[i]));
        }
    }
    for (const std::vector<std::string>& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            text += line[i];
            if (i + 1 < line.size()) {
                text.append(static_cast<std::size_t>(widths[i] - displayWidth(line[i]) + 2), ' ');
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
    out.flush();
}

}  // namespace quorrin::terminal
