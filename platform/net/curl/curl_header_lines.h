#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/curl/curl_holder.h"

// Request header lines as the WinHttp and WinInet stand-ins read them from
// their callers and hand them to libcurl.
namespace quorrin {

// The non-empty lines of a header block whose lines are separated by CRLF.
[[nodiscard]] std::vector<std::string_view> headerLines(std::string_view block);

// A header line's name (before its first colon) and value (after it), both
// as they stand, nothing trimmed.
struct HeaderField {
    std::string_view name;
    std::string_view value;
};

// Nothing for a line without a colon.
[[nodiscard]] std::optional<HeaderField> headerField(std::string_view line);

// The libcurl header list that sends `lines` as they stand and no header of
// libcurl's own but Host (and Content-Length with a body): each line, then an
// empty entry ("Name:", which removes the header) for each header libcurl
// would add that no line names. A line whose value is blank goes in as
// "Name;", which libcurl sends as "Name:" where "Name:" would remove it.
[[nodiscard]] CurlSlist curlHeaderList(std::span<const std::string> lines);

}  // namespace quorrin
