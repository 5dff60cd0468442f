#pragma once

#include <ostream>

#include "app/terminal/output_table.h"
#include "app/terminal/search_options.h"

namespace quorrin::terminal {

// Writes the table in the format:
//   jsonLines  one object a row, members named by the column keys
//   csv        a heading line of the keys, then the rows; CRLF ends each line
//   tsv        the same with tabs and LF
//   table      the window's headings and the rows in aligned columns, control
//              characters written out; nothing at all when there is no row
void writeTable(std::ostream& out, const OutputTable& table, OutputFormat format);

}  // namespace quorrin::terminal
