#pragma once

#include <string>
#include <vector>

#include "platform/text.h"

namespace quorrin {

// One CSV field (RFC 4180) from a code-page-936 text, in UTF-8: quoted when
// it holds a comma, a quote, CR or LF, its quotes doubled.
[[nodiscard]] std::string csvField(const Text& text);

// The header line and the rows as CSV in UTF-8, lines ended by CRLF, behind
// a byte-order mark, without which a spreadsheet reads the file in the
// local code page and garbles the Chinese.
[[nodiscard]] std::string csvFile(const std::vector<Text>& header,
                                  const std::vector<std::vector<Text>>& rows);

}  // namespace quorrin
