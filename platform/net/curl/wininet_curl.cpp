#include "platform/net/curl/wininet_curl.h"

#include <optional>

#include "platform/net/curl/curl_global.h"
#include "platform/net/curl/wininet_curl_transfer.h"
#include "platform/net/host_name.h"
#include "platform/net/http_token.h"

namespace quorrin {

namespace {

using wininet_curl::RequestSettings;

class CurlRequest final : public InternetRequest {
  public:
    explicit CurlRequest(RequestSettings settings) : settings_(std::move(settings)) {}

    bool send(const Text& headers, const ByteSet& body) override {
        transfer_.reset();  // a second send starts over, like a resent request
        if (!wininet_curl::isSendable(settings_, headers.view())) {
            // As WinInet fails a host it cannot resolve: nothing goes out.
            if (settings_.bodyEnd) {
                settings_.bodyEnd->store(BodyEnd::noResponse);
            }
            return false;
        }
        transfer_ = std::make_unique<CurlTransfer>(CurlTransfer::Terms{
            .followsRedirects = (settings_.flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0,
            .deadline = settings_.deadline,
            .stop = settings_.stop,
            .bodyEnd = settings_.bodyEnd});
        if (CURL* curl = transfer_->handle()) {
            const bool endAfterHeaders = wininet_curl::setRequestOptions(curl, settings_, body);
            transfer_->start(wininet_curl::headerList(headers.view()), endAfterHeaders);
        } else {
            transfer_->start({}, false);
        }
        // A later status line (a redirect followed) does not take back what
        // the first one told: a response arrived.
        return transfer_->statusLineArrived();
    }

    bool queryContentLength(std::uint64_t& length) override {
        const std::optional<std::uint64_t> announced =
            transfer_ ? transfer_->announcedLength() : std::nullopt;
        if (!announced) {
            return false;
        }
        length = *announced;
        return true;
    }

    std::uint32_t read(std::span<char> buffer) override {
        return transfer_ ? static_cast<std::uint32_t>(transfer_->read(buffer)) : 0;
    }

    bool queryRawHeaders(std::span<char> buffer, std::uint32_t& length) override {
        if (!transfer_ || !transfer_->statusLineArrived()) {
            return false;
        }
        return copyRawHeaders(transfer_->headerBlock(), buffer, length);
    }

  private:
    const RequestSettings settings_;
    std::unique_ptr<CurlTransfer> transfer_;
};

class CurlConnection final : public InternetConnection {
  public:
    explicit CurlConnection(RequestSettings settings) : settings_(std::move(settings)) {}

    std::unique_ptr<InternetRequest> openRequest(const Text& verb, const Text& path,
                                                 const Text& version,
                                                 std::uint32_t flags) const override {
        RequestSettings settings = settings_;
        // WinInet's defaults for what the caller leaves out.
        settings.verb = verb.empty() ? "GET" : verb.str();
        settings.path = path.empty() ? "/" : path.str();
        settings.version = version.empty() ? "HTTP/1.1" : version.str();
        settings.flags = flags;
        if (!isToken(settings.verb)) {
            return nullptr;  // it would stand on the request line as it is
        }
        return std::make_unique<CurlRequest>(std::move(settings));
    }

  private:
    const RequestSettings settings_;
};

class CurlSession final : public InternetSession {
  public:
    explicit CurlSession(RequestSettings settings) : settings_(std::move(settings)) {}

    // Like InternetConnect, which only notes where to go: a host that names
    // no server fails when the request is sent. A port of 0 is the scheme's.
    std::unique_ptr<InternetConnection> connect(const Text& host, int port) const override {
        if (host.empty() || port < 0 || port > kMaxPort) {
            return nullptr;
        }
        RequestSettings settings = settings_;
        settings.host = host.str();
        settings.port = port;
        return std::make_unique<CurlConnection>(std::move(settings));
    }

  private:
    const RequestSettings settings_;
};

}  // namespace

std::unique_ptr<InternetSession> WinInetCurl::open(const Text& agent, std::uint32_t accessType,
                                                   const Text& proxyList,
                                                   const Text& proxyBypass) const {
    // A new fetch: nothing has answered it yet.
    bodyEnd_->store(BodyEnd::noResponse);
    if (!ensureCurlInitialised()) {
        return nullptr;
    }
    if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT &&
        accessType != INTERNET_OPEN_TYPE_PROXY) {
        return nullptr;
    }
    RequestSettings settings;
    settings.agent = agent.str();
    settings.accessType = accessType;
    settings.proxyList = proxyList.str();
    settings.proxyBypass = proxyBypass.str();
    settings.deadline = deadline_;
    settings.stop = stop_;
    settings.bodyEnd = bodyEnd_;
    return std::make_unique<CurlSession>(std::move(settings));
}

BodyEnd WinInetCurl::bodyEnd() const {
    return bodyEnd_->load();
}

const WinInet& defaultWinInet() {
    // Holds nothing a caller can change: one instance serves every thread.
    static const WinInetCurl instance;
    return instance;
}

}  // namespace quorrin
