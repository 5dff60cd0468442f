#include "platform/net/win32/wininet_win32.h"

#include "platform/net/host_name.h"
#include "platform/net/win32/wininet_win32_request.h"

// Last, and in no header of ours: WinInet's header defines the names of our
// constants as macros (of the same values).
#include <windows.h>
#include <wininet.h>

namespace quorrin {
namespace {

using win32::WinInetHandle;

// What a session hands on to the requests opened through it.
struct Terms {
    bool agentFits;  // the agent holds no line break and may go out
    std::chrono::milliseconds deadline;
    std::stop_token stop;
    BodyEndSlot bodyEnd;
};

class ConnectionWin32 final : public InternetConnection {
  public:
    ConnectionWin32(WinInetHandle handle, Terms terms)
        : handle_(std::move(handle)), terms_(std::move(terms)) {}

    // No referrer and no accept types: WinInet then adds neither line.
    std::unique_ptr<InternetRequest> openRequest(const Text& verb, const Text& path,
                                                 const Text& version,
                                                 std::uint32_t flags) const override {
        WinInetHandle request(HttpOpenRequestA(handle_.get(), verb.c_str(), path.c_str(),
                                               version.c_str(), nullptr, nullptr, flags, 0));
        if (!request) {
            return nullptr;
        }
        const win32::WinInetRequestWin32::Terms requestTerms{verb == Text("HEAD"), terms_.agentFits,
                                                             terms_.deadline};
        return std::make_unique<win32::WinInetRequestWin32>(std::move(request), requestTerms,
                                                            terms_.stop, terms_.bodyEnd);
    }

  private:
    const WinInetHandle handle_;
    const Terms terms_;
};

class SessionWin32 final : public InternetSession {
  public:
    SessionWin32(WinInetHandle handle, Terms terms)
        : handle_(std::move(handle)), terms_(std::move(terms)) {}

    std::unique_ptr<InternetConnection> connect(const Text& host, int port) const override {
        if (port < 0 || port > kMaxPort) {
            return nullptr;  // WinInet takes a 16-bit port
        }
        WinInetHandle connection(InternetConnectA(handle_.get(), host.c_str(),
                                                  static_cast<INTERNET_PORT>(port), "", "",
                                                  INTERNET_SERVICE_HTTP, 0, 0));
        if (!connection) {
            return nullptr;
        }
        return std::make_unique<ConnectionWin32>(std::move(connection), terms_);
    }

  private:
    const WinInetHandle handle_;
    const Terms terms_;
};

}  // namespace

std::unique_ptr<InternetSession> WinInetWin32::open(const Text& agent, std::uint32_t accessType,
                                                    const Text& proxyList,
                                                    const Text& proxyBypass) const {
    // A new fetch: nothing has answered it yet.
    bodyEnd_->store(BodyEnd::noResponse);
    WinInetHandle session(
        InternetOpenA(agent.c_str(), accessType, proxyList.c_str(), proxyBypass.c_str(), 0));
    if (!session) {
        return nullptr;
    }
    const bool agentFits = agent.view().find_first_of("\r\n") == std::string_view::npos;
    return std::make_unique<SessionWin32>(std::move(session),
                                          Terms{agentFits, deadline_, stop_, bodyEnd_});
}

BodyEnd WinInetWin32::bodyEnd() const {
    return bodyEnd_->load();
}

const WinInet& defaultWinInet() {
    // Holds nothing that changes but the answer of bodyEnd(), which the
    // callers of the default never ask: one instance serves every thread.
    static const WinInetWin32 instance;
    return instance;
}

}  // namespace quorrin
