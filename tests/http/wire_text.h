#pragma once

#include <optional>
#include <string>
#include <string_view>

// The request bytes of the wire comparison as text a reader can compare
// line by line: each line of the head without its CRLF, a blank line, then
// the body; bytes outside printable ASCII and the backslash written as
// \xHH; the loopback server's port written as PORT.
namespace quorrin {

// Stands between the requests of one case that made more than one.
inline constexpr std::string_view kNextRequest = "----";

[[nodiscard]] std::string wireText(std::string_view raw, int port);

// One case's requests as an entry of fixtures/wire_requests.h.
[[nodiscard]] std::string fixtureEntry(std::string_view name, std::string_view requests);

// The requests the real platform sent for a case, from the fixture.
[[nodiscard]] std::optional<std::string> wireRequests(std::string_view name);

}  // namespace quorrin
