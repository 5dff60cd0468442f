/*
 * Implements WinHttp on libcurl as a chain of objects, each copying Settings forward.
 * WinHttpCurl::open picks the proxy mode and makes a CurlSession. connect() checks the host and
 * port, and openRequest() adds the verb, object name, scheme, default port and proxy. CurlRequest
 * collects timeouts, credentials, options and headers; send() then builds a CurlTransfer and runs
 * it to the final header block. Queries and reads answer only after that block has arrived. Every
 * transfer stores its outcome in the BodyEndSlot passed down from the instance, which bodyEnd()
 * reads.
 */
#include "platform/net/curl/winhttp_curl.h"

#include <algorithm>

#include "platform/codepage/codepage.h"
#include "platform/net/curl/curl_global.h"
#include "platform/net/curl/winhttp_curl_headers.h"
#include "platform/net/curl/winhttp_curl_transfer.h"
#include "platform/net/curl/winhttp_url.h"
#include "platform/net/curl/wininet_proxy.h"
#include "platform/net/host_name.h"
#include "platform/net/http_token.h"

namespace quorrin {
namespace {

using winhttp_curl::Settings;

class CurlRequest final : public WinHttpRequest {
  public:
    explicit CurlRequest(Settings settings) : settings_(std::move(settings)) {}

    bool setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) override {
        // Values down to -1 are accepted; a lower one refuses the whole call and leaves all four
        // values unchanged.
        if (std::min({resolveMs, connectMs, sendMs, receiveMs}) < -1) {
            return false;
        }
        settings_.resolveMs = resolveMs;
        settings_.connectMs = connectMs;
        settings_.sendMs = sendMs;
        settings_.receiveMs = receiveMs;
        return true;
    }

    bool setCredentials(std::uint32_t target, std::uint32_t scheme, const std::u16string& userName,
                        const std::u16string& password) override {
        // Only Basic is taken. The name and password become code page 936 bytes before libcurl
        // sees them.
        if (scheme != WINHTTP_AUTH_SCHEME_BASIC) {
            return false;
        }
        const winhttp_curl::Credentials login{true, fromUtf16(kCodePageGbk, userName),
                                              fromUtf16(kCodePageGbk, password)};
        if (target == WINHTTP_AUTH_TARGET_SERVER) {
            settings_.server = login;
        } else if (target == WINHTTP_AUTH_TARGET_PROXY) {
            settings_.proxyLogin = login;
        } else {
            return false;
        }
        return true;
    }

    // Any other option or value is refused, except turning on revocation checks, which is accepted
    // without changing any setting.
    bool setOption(std::uint32_t option, std::uint32_t value) override {
        if (option == WINHTTP_OPTION_DISABLE_FEATURE) {
            // Zero, or any bit besides cookies and redirects, is refused; COOKIES|REDIRECTS is
            // accepted. The |= means a later call cannot turn redirects back on.
            if (value == 0 ||
                (value & ~(WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_REDIRECTS)) != 0) {
                return false;
            }
            // Cookies need nothing: the stand-in never stores or sends any
            // of its own.
            settings_.redirectsDisabled |= (value & WINHTTP_DISABLE_REDIRECTS) != 0;
            return true;
        }
        // Certificates are always verified; revocation lists are left to the
        // TLS library's own settings.
        return option == WINHTTP_OPTION_ENABLE_FEATURE && value == WINHTTP_ENABLE_SSL_REVOCATION;
    }

    // WinHttp writes the header text it was given in UTF-8.
    bool addHeaders(const std::u16string& lines, std::uint32_t flags) override {
        // The lines collect in settings_ and take effect at the next send().
        return winhttp_curl::addHeaderLines(settings_.headers, fromUtf16(kCodePageUtf8, lines),
                                            flags);
    }

    bool send(std::span<const char> body) override {
        // Ending the old exchange before the new one is built means two never run at once over the
        // shared slot.
        transfer_.reset();  // a second send starts over, like a resent request
        transfer_ = std::make_unique<CurlTransfer>(
            CurlTransfer::Terms{.followsRedirects = !settings_.redirectsDisabled,
                                .deadline = winhttp_curl::deadlineOf(settings_),
                                .stop = settings_.stop,
                                .bodyEnd = settings_.bodyEnd});
        // Without a handle, start() settles as noResponse at once and requestSent() is false.
        if (CURL* curl = transfer_->handle()) {
            winhttp_curl::Prepared prepared = winhttp_curl::prepare(curl, settings_, body);
            transfer_->start(std::move(prepared.headers), prepared.endAfterHeaders);
        } else {
            transfer_->start({}, false);
        }
        // Converted once here from code page 936 bytes and served later by queryRawHeaders.
        rawHeaders_ = toUtf16(kCodePageGbk, transfer_->headerBlock());
        // This can be true even when no headers came back; receiveResponse() is what tells whether
        // the final headers arrived.
        return transfer_->requestSent();
    }

    bool receiveResponse() override { return responded(); }

    // Fails both before the response and when no Content-Length was announced.
    bool queryContentLength(std::uint64_t& length) override {
        const std::optional<std::uint64_t> announced =
            responded() ? transfer_->announcedLength() : std::nullopt;
        if (!announced) {
            return false;
        }
        length = *announced;
        return true;
    }

    // What has arrived, waiting for a window's worth unless the body ends
    // first, so that a caller reads in few large pieces.
    bool queryDataAvailable(std::uint32_t& count) override {
        if (!responded()) {
            return false;
        }
        const std::size_t ready = transfer_->fill(CurlTransfer::kWindow);
        // Zero bytes from a complete body is a valid end, with count 0. Zero from a body that was
        // cut short, cancelled, timed out or over the limit fails the call.
        if (ready == 0 && !bodyWhole()) {
            return false;  // the body ended before it was whole
        }
        count = static_cast<std::uint32_t>(ready);
        return true;
    }

    bool readData(std::span<char> buffer, std::uint32_t& read) override {
        if (!responded()) {
            return false;
        }
        // An empty buffer reads nothing and succeeds without pumping.
        const std::size_t count = buffer.empty() ? 0 : transfer_->read(buffer);
        if (count == 0 && !buffer.empty() && !bodyWhole()) {
            return false;
        }
        read = static_cast<std::uint32_t>(count);
        return true;
    }

    bool queryRawHeaders(std::span<char> buffer, std::uint32_t& lengthBytes) override {
        if (!responded()) {
            return false;
        }
        return copyRawHeaders(rawHeaders_, buffer, lengthBytes);
    }

  private:
    [[nodiscard]] bool responded() const { return transfer_ && transfer_->finalHeadersArrived(); }
    // Only a complete body counts as whole; any other end, or none yet, does not.
    [[nodiscard]] bool bodyWhole() const { return transfer_->end() == BodyEnd::complete; }

    Settings settings_;
    std::u16string rawHeaders_;
    std::unique_ptr<CurlTransfer> transfer_;
};

class CurlConnection final : public WinHttpConnection {
  public:
    CurlConnection(Settings settings, std::string proxyList)
        : settings_(std::move(settings)), proxyList_(std::move(proxyList)) {}

    std::unique_ptr<WinHttpRequest> openRequest(const std::u16string& verb,
                                                const std::u16string& objectName,
                                                std::uint32_t flags) const override {
        // Each request works on its own copy of the connection's settings, so requests opened from
        // one connection do not affect each other.
        Settings settings = settings_;
        // An empty verb means GET. A verb that is not an HTTP token, such as one holding a space,
        // is refused with nullptr.
        settings.verb = verb.empty() ? "GET" : fromUtf16(kCodePageUtf8, verb);
        if (!isToken(settings.verb)) {
            return nullptr;
        }
        settings.objectName = fromUtf16(kCodePageUtf8, objectName);
        settings.secure = (flags & WINHTTP_FLAG_SECURE) != 0;
        // A port of 0 from connect() becomes the scheme's default: 443 when secure, 80 otherwise.
        if (settings.port == 0) {
            settings.port = settings.secure ? 443 : 80;
        }
        // The proxy list is empty in no-proxy mode.
        settings.proxy = proxyForScheme(proxyList_, settings.secure ? "https" : "http");
        return std::make_unique<CurlRequest>(std::move(settings));
    }

  private:
    const Settings settings_;
    const std::string proxyList_;
};

class CurlSession final : public WinHttpSession {
  public:
    CurlSession(std::string proxyList, std::stop_token stop, BodyEndSlot bodyEnd)
        : proxyList_(std::move(proxyList)), stop_(std::move(stop)), bodyEnd_(std::move(bodyEnd)) {}

    std::unique_ptr<WinHttpConnection> connect(const std::u16string& host,
                                               int port) const override {
        Settings settings;
        settings.host = fromUtf16(kCodePageUtf8, host);
        // Nothing that libcurl could read as user information, a path or
        // another host: the connection goes where the host names, or nowhere.
        if (!isHostName(settings.host) || port < 0 || port > kMaxPort) {
            return nullptr;
        }
        // Port 0 passes through here; openRequest() replaces it with the scheme's default.
        settings.port = port;
        settings.stop = stop_;
        settings.bodyEnd = bodyEnd_;
        return std::make_unique<CurlConnection>(std::move(settings), proxyList_);
    }

  private:
    const std::string proxyList_;
    const std::stop_token stop_;
    const BodyEndSlot bodyEnd_;
};

}  // namespace

// Answers whether libcurl's global setup succeeded.
bool WinHttpCurl::checkPlatform() const {
    return ensureCurlInitialised();
}

std::optional<UrlComponents> WinHttpCurl::crackUrl(const std::u16string& url) const {
    return crackHttpUrl(url);
}

std::unique_ptr<WinHttpSession> WinHttpCurl::open(std::uint32_t accessType,
                                                  const std::u16string& proxyName) const {
    // A new fetch: nothing has answered it yet.
    bodyEnd_->store(BodyEnd::noResponse);
    // The slot is reset before this check, so a failed open still reports noResponse.
    if (!ensureCurlInitialised()) {
        return nullptr;
    }
    // Only the no-proxy mode and a named, nonempty proxy open a session; any other access type
    // returns nullptr.
    if (accessType == WINHTTP_ACCESS_TYPE_NO_PROXY) {
        return std::make_unique<CurlSession>(std::string(), stop_, bodyEnd_);
    }
    if (accessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && !proxyName.empty()) {
        return std::make_unique<CurlSession>(fromUtf16(kCodePageUtf8, proxyName), stop_, bodyEnd_);
    }
    return nullptr;
}

BodyEnd WinHttpCurl::bodyEnd() const {
    return bodyEnd_->load();
}

const WinHttp& defaultWinHttp() {
    // Holds nothing that changes: one instance serves every thread.
    static const WinHttpCurl instance;
    return instance;
}

}  // namespace quorrin
