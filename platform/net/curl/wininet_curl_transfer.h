#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/net/curl/curl_holder.h"
#include "platform/net/curl/curl_transfer.h"
#include "platform/text/text.h"

// One libcurl exchange for the WinInet stand-in: what the three handles
// collected, whether it may go out at all, and how it becomes libcurl
// options.
namespace quorrin::wininet_curl {

struct RequestSettings {
    std::string agent;
    std::uint32_t accessType = 0;
    std::string proxyList;
    std::string proxyBypass;
    std::string host;
    int port = 0;
    std::string verb;
    std::string path;
    std::string version;
    std::uint32_t flags = 0;
    std::chrono::milliseconds deadline{0};
    std::stop_token stop;
    BodyEndSlot bodyEnd;
};

// The schemes a redirect may lead to under the flag word: http and https
// are not crossed unless the flag for that direction is set.
[[nodiscard]] const char* redirectSchemes(std::uint32_t flags);

// The address libcurl fetches: scheme by the secure flag, host, port, and
// the path with space and control bytes percent-encoded.
[[nodiscard]] std::string requestUrl(const RequestSettings& settings);

// Whether the request may go out: a host that names a server and no line
// break inside the agent or a header line (the lines of `headerBlock` are
// separated by CRLF). WinInet cannot reach a host that is not one, and a
// line break would let a value start lines of its own.
[[nodiscard]] bool isSendable(const RequestSettings& settings, std::string_view headerBlock);

// The caller's header lines as WinInet sends them (a later line of a name,
// case ignored, takes the place of the first line of that name, and the
// last Cookie line alone goes after all the others), then empty entries
// that keep libcurl from adding an Accept, Expect, Content-Type or
// Proxy-Connection of its own.
[[nodiscard]] CurlSlist headerList(std::string_view block);

// Every option of the request but its header list and callbacks, which the
// transfer sets; true when the exchange must end at the final response's
// headers (see setVerbAndBody).
[[nodiscard]] bool setRequestOptions(CURL* curl, const RequestSettings& settings,
                                     const ByteSet& body);

}  // namespace quorrin::wininet_curl
