#pragma once

#include <string>
#include <string_view>

// One field of UTF-8 text written for each output format.
namespace quorrin::terminal {

// A JSON string with its quotes: quote, backslash and every control
// character escaped; everything else as it is.
[[nodiscard]] std::string jsonString(std::string_view utf8);

// A CSV field (RFC 4180): quoted, with its quotes doubled, when it holds a
// comma, a quote, CR or LF; as it is otherwise.
[[nodiscard]] std::string csvField(std::string_view utf8);

// A TSV field: backslash, tab, LF and CR written as \\, \t, \n and \r, so a
// field never splits a line or a column.
[[nodiscard]] std::string tsvField(std::string_view utf8);

}  // namespace quorrin::terminal
