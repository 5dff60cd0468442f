#pragma once

#include <curl/curl.h>

#include <chrono>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/curl/curl_holder.h"
#include "platform/net/curl/curl_transfer.h"
#include "platform/net/winhttp_deadline.h"

// One libcurl exchange for the WinHttp stand-in: what the handles collected,
// in the bytes that go on the wire, and how it becomes libcurl options.
namespace quorrin::winhttp_curl {

struct Credentials {
    bool set = false;
    std::string userName;
    std::string password;
};

struct Settings {
    std::string proxy;  // a libcurl proxy address; empty: a direct connection
    std::string host;
    int port = 0;
    bool secure = false;
    std::string verb;
    std::string objectName;  // path and extra information in UTF-8, unescaped
    int resolveMs = 0;       // the four time-outs; 0 or below: no limit of its own
    int connectMs = kWinHttpDefaultConnectMs;
    int sendMs = kWinHttpDefaultSendMs;
    int receiveMs = kWinHttpDefaultReceiveMs;
    Credentials server;
    Credentials proxyLogin;
    bool redirectsDisabled = false;
    std::vector<std::pair<std::string, std::string>> headers;  // name and value, in order
    std::stop_token stop;
    BodyEndSlot bodyEnd;
};

// The whole exchange may take as long as winHttpDeadline gives for its four
// waits, so that it ends whatever the server does.
[[nodiscard]] std::chrono::milliseconds deadlineOf(const Settings& settings);

struct Prepared {
    CurlSlist headers;     // the header list to send
    bool endAfterHeaders;  // the exchange ends at the final response's headers
};

// Sets every option of the request on `curl` but its header list and
// callbacks, which the transfer sets when it starts.
[[nodiscard]] Prepared prepare(CURL* curl, const Settings& settings, std::span<const char> body);

}  // namespace quorrin::winhttp_curl
