/*
 * Builds CSV text in UTF-8 from code-page-936 cells: each cell is converted, quoted where needed
 * and joined by commas, and each line ends in CRLF.
 */
#include "app/csv_rows.h"

#include "text/codepage_conversion.h"

namespace quorrin {
namespace {

void appendLine(std::string& out, const std::vector<Text>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        // Conversion comes before quoting, so the quoting checks look at UTF-8 bytes.
        out += csvField(gbkToUtf8(cells[i]).view());
    }
    out += "\r\n";
}

}  // namespace

std::string csvField(std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(utf8);
    }
    std::string quoted = "\"";
    for (const char c : utf8) {
        quoted += c;
        // Example: the field a"b becomes "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

std::string csvFile(const std::vector<Text>& header, const std::vector<std::vector<Text>>& rows) {
    std::string out = "\xEF\xBB\xBF";
    appendLine(out, header);
    for (const std::vector<Text>& row : rows) {
        appendLine(out, row);
    }
    return out;
}

}  // namespace quorrin
