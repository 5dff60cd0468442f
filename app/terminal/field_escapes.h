#pragma once

#include <string>
#include <string_view>

#include "app/csv_rows.h"

// One field of UTF-8 text written for each output format.
namespace quorrin::terminal {

// A JSON string with its quotes: quote, backslash and every control
// character escaped; everything else as it is.
[[nodiscard]] std::string jsonString(std::string_view utf8);

// A TSV field: backslash, tab, LF and CR written as \\, \t, \n and \r, so a
// field never splits a line or a column.
[[nodiscard]] std::string tsvField(std::string_view utf8);

}  // namespace quorrin::terminal
