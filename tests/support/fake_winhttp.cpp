/*
 * Fakes the WinHttp layer as a chain of handles: FakeWinHttp::open makes a FakeSession, its
 * connect makes a FakeConnection, and its openRequest makes a FakeRequest. Every object shares one
 * read-only script and one writable log. Each call appends its name to the log and stores its
 * arguments before the script is consulted, so a failed call is still recorded, and each
 * destructor appends a "close" entry in the order the handles go. A step fails when it equals
 * script->failAt: the creating calls then return nullptr and the other scripted calls return
 * false.
 */
#include "tests/support/fake_winhttp.h"

#include <algorithm>
#include <cstring>

#include "platform/com/com_apartment.h"
#include "platform/net/system_fetchers.h"
#include "tests/support/loopback_server_io.h"

namespace quorrin {
namespace {

using Script = std::shared_ptr<const FakeWinHttpScript>;
using Log = std::shared_ptr<FakeWinHttpLog>;

// Serves the script's body chunks in order through its own cursor, so each request opened from a
// connection starts again at the first chunk.
class FakeRequest final : public WinHttpRequest {
  public:
    FakeRequest(Script script, Log log) : script_(std::move(script)), log_(std::move(log)) {}
    // The closing entry lets a test check that every handle it was given was released, and in
    // which order.
    ~FakeRequest() override { log_->calls.emplace_back("close request"); }
    FakeRequest(const FakeRequest&) = delete;
    FakeRequest& operator=(const FakeRequest&) = delete;

    bool setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) override {
        log_->calls.emplace_back("setTimeouts");
        log_->timeouts = {resolveMs, connectMs, sendMs, receiveMs};
        return !failing(WinHttpStep::setTimeouts);
    }
    bool setCredentials(std::uint32_t target, std::uint32_t scheme, const std::u16string& userName,
                        const std::u16string& password) override {
        log_->calls.emplace_back("setCredentials");
        log_->credentials.emplace_back(target, userName, password);
        // Any target other than the server counts as the proxy credentials step.
        const WinHttpStep step = target == WINHTTP_AUTH_TARGET_SERVER
                                     ? WinHttpStep::serverCredentials
                                     : WinHttpStep::proxyCredentials;
        // Any scheme other than Basic fails even when nothing is scripted to fail.
        return scheme == WINHTTP_AUTH_SCHEME_BASIC && !failing(step);
    }
    bool setOption(std::uint32_t option, std::uint32_t value) override {
        log_->calls.emplace_back("setOption");
        log_->options.emplace_back(option, value);
        // Only disabling redirects counts as the redirect step. Every other option and value pair
        // is the cookie step, so failAt == cookieOption fails all of those calls.
        const bool redirect =
            option == WINHTTP_OPTION_DISABLE_FEATURE && value == WINHTTP_DISABLE_REDIRECTS;
        return !failing(redirect ? WinHttpStep::redirectOption : WinHttpStep::cookieOption);
    }
    bool addHeaders(const std::u16string& lines, std::uint32_t flags) override {
        log_->calls.emplace_back("addHeaders");
        log_->headers = lines;
        log_->headerFlags = flags;
        return !failing(WinHttpStep::addHeaders);
    }
    bool send(std::span<const char> body) override {
        log_->calls.emplace_back("send");
        log_->body.assign(body.begin(), body.end());
        // Records comInitCount() as it stands at each send, one entry per send, so a test can
        // check the thread's COM state at that moment.
        log_->comCountsAtSend.push_back(comInitCount());
        return !failing(WinHttpStep::send);
    }
    bool receiveResponse() override {
        log_->calls.emplace_back("receiveResponse");
        return !failing(WinHttpStep::receiveResponse);
    }
    bool queryContentLength(std::uint64_t& length) override {
        log_->calls.emplace_back("queryContentLength");
        // The raw headers hold ASCII names and digits alone where it matters.
        const std::u16string& wide = script_->rawHeaders;
        // Each UTF-16 unit is converted to char on its own, so only units below 0x80 come through
        // unchanged.
        const std::string block(wide.begin(), wide.end());
        const std::optional<std::uint64_t> announced = loopback::announcedLength(block);
        // With no announced Content-Length the query fails whatever failAt says.
        if (!announced) {
            return false;
        }
        length = *announced;
        return true;
    }
    bool queryDataAvailable(std::uint32_t& count) override {
        log_->calls.emplace_back("queryDataAvailable");
        // The next_ > 0 test lets the first query succeed. With chunks {"ab","cd"} and this step
        // failing, the first query gives 2, "ab" is read, and the second query returns false.
        if (failing(WinHttpStep::queryDataAvailable) && next_ > 0) {
            return false;
        }
        // A count of zero once every chunk has been served marks the end of the body.
        count = next_ < script_->chunks.size()
                    ? static_cast<std::uint32_t>(script_->chunks[next_].size())
                    : 0;
        return true;
    }
    bool readData(std::span<char> buffer, std::uint32_t& read) override {
        log_->calls.emplace_back("readData");
        // When readData is scripted to fail, it fails on the call that would serve the last chunk.
        // With {"a","b","c"} the first two reads succeed and the third fails; with a single chunk
        // the very first read fails.
        if (next_ >= script_->chunks.size() ||
            (failing(WinHttpStep::readData) && next_ + 1 == script_->chunks.size())) {
            return false;
        }
        const std::string& chunk = script_->chunks[next_++];
        // A chunk longer than the buffer is cut to the buffer's size. next_ has already moved on,
        // so the next read starts at the following chunk.
        const std::size_t n = std::min(chunk.size(), buffer.size());
        std::memcpy(buffer.data(), chunk.data(), n);
        read = static_cast<std::uint32_t>(n);
        return true;
    }
    bool queryRawHeaders(std::span<char> buffer, std::uint32_t& lengthBytes) override {
        log_->calls.emplace_back("queryHeaders");
        const std::u16string& text = script_->rawHeaders;
        // The size query still answers; the sized one fails.
        if (failing(WinHttpStep::queryHeaders) && buffer.size() >= rawHeadersSize(text)) {
            return false;
        }
        return copyRawHeaders(text, buffer, lengthBytes);
    }

  private:
    [[nodiscard]] bool failing(WinHttpStep step) const { return script_->failAt == step; }

    Script script_;
    Log log_;
    // Index of the next chunk to serve, private to this request.
    std::size_t next_ = 0;
};

class FakeConnection final : public WinHttpConnection {
  public:
    FakeConnection(Script script, Log log) : script_(std::move(script)), log_(std::move(log)) {}
    ~FakeConnection() override { log_->calls.emplace_back("close connection"); }
    FakeConnection(const FakeConnection&) = delete;
    FakeConnection& operator=(const FakeConnection&) = delete;

    std::unique_ptr<WinHttpRequest> openRequest(const std::u16string& verb,
                                                const std::u16string& objectName,
                                                std::uint32_t flags) const override {
        log_->calls.emplace_back("openRequest");
        log_->verb = verb;
        log_->objectName = objectName;
        log_->requestFlags = flags;
        if (script_->failAt == WinHttpStep::openRequest) {
            return nullptr;
        }
        // The request shares ownership of the script and log, so they stay alive even if it
        // outlives the connection and session.
        return std::make_unique<FakeRequest>(script_, log_);
    }

  private:
    Script script_;
    Log log_;
};

class FakeSession final : public WinHttpSession {
  public:
    FakeSession(Script script, Log log) : script_(std::move(script)), log_(std::move(log)) {}
    ~FakeSession() override { log_->calls.emplace_back("close session"); }
    FakeSession(const FakeSession&) = delete;
    FakeSession& operator=(const FakeSession&) = delete;

    std::unique_ptr<WinHttpConnection> connect(const std::u16string& host,
                                               int port) const override {
        log_->calls.emplace_back("connect");
        log_->host = host;
        log_->port = port;
        if (script_->failAt == WinHttpStep::connect) {
            return nullptr;
        }
        return std::make_unique<FakeConnection>(script_, log_);
    }

  private:
    Script script_;
    Log log_;
};

}  // namespace

// The script is frozen as const once it is shared. The log starts empty and is the object that
// log() shows.
FakeWinHttp::FakeWinHttp(FakeWinHttpScript script)
    : script_(std::make_shared<const FakeWinHttpScript>(std::move(script))),
      log_(std::make_shared<FakeWinHttpLog>()) {}

bool FakeWinHttp::checkPlatform() const {
    log_->calls.emplace_back("checkPlatform");
    return script_->failAt != WinHttpStep::checkPlatform;
}

std::optional<UrlComponents> FakeWinHttp::crackUrl(const std::u16string& url) const {
    log_->calls.emplace_back("crackUrl");
    log_->url = url;
    if (script_->failAt == WinHttpStep::crackUrl) {
        return std::nullopt;
    }
    // The system's own cracking: the fake scripts the exchange, not the
    // address rules.
    return defaultWinHttp().crackUrl(url);
}

std::unique_ptr<WinHttpSession> FakeWinHttp::open(std::uint32_t accessType,
                                                  const std::u16string& proxyName) const {
    log_->calls.emplace_back("open");
    log_->accessType = accessType;
    log_->proxyName = proxyName;
    // accessType and proxyName are logged even when open is scripted to fail.
    if (script_->failAt == WinHttpStep::open) {
        return nullptr;
    }
    return std::make_unique<FakeSession>(script_, log_);
}

}  // namespace quorrin
