#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.h"

namespace quorrin {

// One CSV field (RFC 4180) of UTF-8 text: quoted when it holds a comma, a
// quote, CR or LF, its quotes doubled; as it is otherwise.
[[nodiscard]] std::string csvField(std::string_view utf8);

// The header line and the rows as CSV in UTF-8, lines ended by CRLF, behind
// a byte-order mark, without which a spreadsheet reads the file in the
// local code page and garbles the Chinese.
[[nodiscard]] std::string csvFile(const std::vector<Text>& header,
                                  const std::vector<std::vector<Text>>& rows);

}  // namespace quorrin
