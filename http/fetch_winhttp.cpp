/*
 * Runs one WinHttp request from start to finish. It cracks the address, opens the session, the
 * connection and the request in turn, sets time-outs, credentials, cookie and redirect options and
 * the header block, then sends and reads the body and the headers. Each setup step that fails ends
 * the call through failed() with its own numbered text. Once the response is in, the raw headers
 * give the status, the cookie harvest and the Location value, and the body becomes the page text
 * last.
 */
#include "http/fetch_winhttp.h"

#include <memory>

#include "http/cookies.h"
#include "http/fetch_winhttp_request.h"
#include "http/fetch_winhttp_response.h"
#include "platform/text/literal.h"
#include "platform/text/text_ops.h"
#include "text/regex_matcher.h"

namespace quorrin {
namespace {

using namespace winhttp_fetch;

// Ends a call with a numbered failure text; the handles close as the call's
// locals go, request first, then connection, then session.
Text failed(Text* statusText, std::string_view failureText) {
    if (statusText != nullptr) {
        *statusText = literalText(failureText);
    }
    return {};
}

// Writes an out argument only when the caller supplied it, so every omitted pointer is skipped.
void setIf(Text* target, const Text& value) {
    if (target != nullptr) {
        *target = value;
    }
}

}  // namespace

Text fetchWinHttp(const Text& url, int method, const Text& postData, Text* cookies,
                  Text* returnedCookies, const Text& extraHeaders, Text* returnedHeaders,
                  bool noRedirect, const Text& userName, const Text& password, const Text& proxy,
                  const Text& proxyUserName, const Text& proxyPassword, int timeoutSeconds,
                  Text* redirectLocation, Text* statusText, ByteSet* bodyBytes,
                  const WinHttp& winHttp) {
    // Holds a COM initialisation of this thread until the call returns.
    RegexMatcher matcher;
    if (!winHttp.checkPlatform()) {
        return failed(statusText, "700 当前系统不支持WinHttp服务!");
    }
    // The address is cracked in UTF-16, and a failure here comes before any handle exists.
    const std::optional<UrlComponents> parts = winHttp.crackUrl(utf16(url));
    if (!parts) {
        return failed(statusText, "701 解析URL地址失败!");
    }
    // Only the scheme the crack reports marks the fetch secure, and that one flag picks both the
    // proxy name and the secure request flag.
    const bool secure = parts->scheme == INTERNET_SCHEME_HTTPS;
    const std::unique_ptr<WinHttpSession> session =
        winHttp.open(proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                     utf16(proxyName(proxy, secure)));
    if (!session) {
        return failed(statusText, "702 创建WinHttp会话失败!");
    }
    const std::unique_ptr<WinHttpConnection> connection =
        session->connect(parts->hostName, parts->port);
    if (!connection) {
        return failed(statusText, "703 创建WinHttp连接失败!");
    }
    const std::unique_ptr<WinHttpRequest> request = connection->openRequest(
        verbFor(method), objectName(*parts), secure ? WINHTTP_FLAG_SECURE : 0);
    if (!request) {
        return failed(statusText, "704 创建WinHttp请求失败!");
    }
    // One value serves all four time-outs; 0 seconds gives 30000 ms.
    const int timeout = timeoutMs(timeoutSeconds);
    if (!request->setTimeouts(timeout, timeout, timeout, timeout)) {
        return failed(statusText, "705 设置超时时间失败!");
    }
    if (!userName.empty() && !password.empty() &&
        !request->setCredentials(WINHTTP_AUTH_TARGET_SERVER, WINHTTP_AUTH_SCHEME_BASIC,
                                 utf16(userName), utf16(password))) {
        return failed(statusText, "707 设置代理凭证失败!");
    }
    if (!proxyUserName.empty() && !proxyPassword.empty() &&
        !request->setCredentials(WINHTTP_AUTH_TARGET_PROXY, WINHTTP_AUTH_SCHEME_BASIC,
                                 utf16(proxyUserName), utf16(proxyPassword))) {
        return failed(statusText, "707 设置代理凭证失败!");
    }
    // Without a cookie string of the caller's, WinHttp neither stores nor
    // sends cookies; with one, the caller's string travels in the Cookie line
    // and the received cookies are merged into it below.
    const bool cookieOptionSet =
        cookies == nullptr
            ? request->setOption(WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES)
            : request->setOption(WINHTTP_OPTION_ENABLE_FEATURE, WINHTTP_ENABLE_SSL_REVOCATION);
    if (!cookieOptionSet) {
        return failed(statusText, "708 禁止自动设置Cookies失败!");
    }
    if (noRedirect &&
        !request->setOption(WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS)) {
        return failed(statusText, "709 重定向设置失败!");
    }
    // An omitted cookie string is passed as empty text, so headerBlock adds no Cookie line for it.
    const Text headers = headerBlock(extraHeaders, cookies != nullptr ? *cookies : Text());
    if (!request->addHeaders(utf16(headers),
                             WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
        return failed(statusText, "710 设置协议头失败!");
    }
    const ByteSet sent = toBytes(postData);
    // The post data goes with every verb, GET included; an empty text sends a zero-length span.
    if (!request->send(std::span<const char>(sent.data(), sent.str().size()))) {
        return failed(statusText, "711 发送请求失败!");
    }

    if (!request->receiveResponse()) {
        return failed(statusText, "712 服务器未响应!");
    }
    Body body = readBody(*request);
    // A failed read does not end the call: the 713 text stays only when the headers below cannot
    // be read, because statusOf overwrites it otherwise, and the bytes read so far still become
    // the page.
    if (body.readFailed) {
        setIf(statusText, literalText("713 读取数据失败!"));
    }
    const std::optional<Text> raw = rawHeaderText(*request);
    if (!raw) {
        // Without a header block the call ends empty, and every out argument but statusText stays
        // as it was.
        return {};
    }
    setIf(returnedHeaders, *raw);
    setIf(statusText, statusOf(*raw));
    // The harvest and returnedHeaders both see the aligned block, so each Set-Cookie line reads
    // the same whatever its letter case.
    const Text aligned = withCookieNamesAligned(*raw);
    setIf(returnedHeaders, aligned);
    Harvest harvested = harvest(aligned);
    setIf(returnedCookies, harvested.cookies);
    if (harvested.location) {
        setIf(redirectLocation, *harvested.location);
    }
    if (cookies != nullptr) {
        (void)mergeCookies(*cookies, harvested.cookies);
        setIf(returnedCookies, harvested.cookies);
    }
    // The body is moved, not copied, into the page text and bodyBytes.
    return takePageText(std::move(body.bytes), matcher, bodyBytes);
}

}  // namespace quorrin
