#pragma once

#include <string>
#include <string_view>

// The address a libcurl exchange fetches, built alike for the WinHttp and
// WinInet stand-ins from the host, port and path their handles collected.
namespace quorrin {

// What becomes of a path byte above 0x7F before libcurl sees it. The two
// real APIs take the path differently: WinHttp gets the object name as
// UTF-16 and puts it on the wire as UTF-8, percent-escaped; WinInet gets
// bytes (code page 936 here) and passes them on, which libcurl then escapes
// itself, in lower-case hex.
enum class NonAsciiPathBytes { escaped, asGiven };

// `path` with every space and control byte percent-escaped (they can never
// stand on a request line, and libcurl refuses an address holding them), and
// the bytes above 0x7F escaped or not by `nonAscii`.
[[nodiscard]] std::string escapedRequestPath(std::string_view path, NonAsciiPathBytes nonAscii);

// "http://" or "https://", the host (an IPv6 literal put in brackets unless
// it has them), ":port" unless `port` is 0 (the scheme's own), then the
// path, escaped by escapedRequestPath, with a "/" before it when it starts
// with none.
[[nodiscard]] std::string curlRequestUrl(bool secure, std::string_view host, int port,
                                         std::string_view path, NonAsciiPathBytes nonAscii);

}  // namespace quorrin
