#include "app/csv_rows.h"

#include <string_view>

#include "text/codepage_conversion.h"

namespace quorrin {
namespace {

void appendLine(std::string& out, const std::vector<Text>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += csvField(cells[i]);
    }
    out += "\r\n";
}

}  // namespace

std::string csvField(const Text& text) {
    const std::string utf8 = gbkToUtf8(text).str();
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        return utf8;
    }
    std::string quoted = "\"";
    for (const char c : utf8) {
        quoted += c;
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
