/*
 * Maps the WinHttp interface onto Winhttp.dll. open() makes a session, the session's connect()
 * makes a connection, and the connection's openRequest() makes a request; each wraps a handle that
 * closes itself. The stop token and the body-end slot pass down that chain in a Terms value, so
 * every request opened through one WinHttpWin32 settles its body's end into the slot that
 * bodyEnd() reads. open() resets that slot to noResponse.
 */
#include "platform/net/win32/winhttp_win32.h"

#include <string>

#include "platform/net/host_name.h"
#include "platform/net/win32/winhttp_win32_request.h"

// Last, and in no header of ours: WinHttp's header defines the names of our
// constants as macros (of the same values).
#include <windows.h>
#include <winhttp.h>

namespace quorrin {
namespace {

using win32::WinHttpHandle;

// wchar_t is 16 bits on Windows, so the UTF-16 units copy across unchanged.
std::wstring wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

std::u16string narrow(const wchar_t* units, DWORD length) {
    return units == nullptr ? std::u16string() : std::u16string(units, units + length);
}

// What a session hands on to the requests opened through it.
struct Terms {
    std::stop_token stop;
    BodyEndSlot bodyEnd;
};

class ConnectionWin32 final : public WinHttpConnection {
  public:
    ConnectionWin32(WinHttpHandle handle, Terms terms)
        : handle_(std::move(handle)), terms_(std::move(terms)) {}

    std::unique_ptr<WinHttpRequest> openRequest(const std::u16string& verb,
                                                const std::u16string& objectName,
                                                std::uint32_t flags) const override {
        const std::wstring verbText = wide(verb);
        const std::wstring object = wide(objectName);
        WinHttpHandle request(WinHttpOpenRequest(handle_.get(), verbText.c_str(), object.c_str(),
                                                 nullptr, WINHTTP_NO_REFERER,
                                                 WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
        if (!request) {
            return nullptr;
        }
        // Only the exact verb "HEAD" marks a response with no body to read. Every request shares
        // the session's stop token and body-end slot.
        return std::make_unique<win32::WinHttpRequestWin32>(std::move(request), verb == u"HEAD",
                                                            terms_.stop, terms_.bodyEnd);
    }

  private:
    const WinHttpHandle handle_;
    const Terms terms_;
};

class SessionWin32 final : public WinHttpSession {
  public:
    SessionWin32(WinHttpHandle handle, Terms terms)
        : handle_(std::move(handle)), terms_(std::move(terms)) {}

    std::unique_ptr<WinHttpConnection> connect(const std::u16string& host,
                                               int port) const override {
        // Zero passes through to WinHttp. Negative ports are refused, as are ports past kMaxPort,
        // which the cast would otherwise wrap.
        if (port < 0 || port > kMaxPort) {
            return nullptr;  // WinHttp takes a 16-bit port
        }
        const std::wstring name = wide(host);
        WinHttpHandle connection(
            WinHttpConnect(handle_.get(), name.c_str(), static_cast<INTERNET_PORT>(port), 0));
        if (!connection) {
            return nullptr;
        }
        return std::make_unique<ConnectionWin32>(std::move(connection), terms_);
    }

  private:
    const WinHttpHandle handle_;
    const Terms terms_;
};

}  // namespace

bool WinHttpWin32::checkPlatform() const {
    return WinHttpCheckPlatform() != FALSE;
}

std::optional<UrlComponents> WinHttpWin32::crackUrl(const std::u16string& url) const {
    const std::wstring address = wide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Lengths of -1 with null buffers ask WinHttpCrackUrl to point each part into `address`
    // instead of copying it. That is why narrow() copies every part out before `address` goes
    // away.
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) {
        return std::nullopt;
    }
    UrlComponents cracked;
    cracked.scheme = parts.nScheme;
    cracked.schemeName = narrow(parts.lpszScheme, parts.dwSchemeLength);
    cracked.hostName = narrow(parts.lpszHostName, parts.dwHostNameLength);
    cracked.port = parts.nPort;
    cracked.urlPath = narrow(parts.lpszUrlPath, parts.dwUrlPathLength);
    cracked.extraInfo = narrow(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    return cracked;
}

std::unique_ptr<WinHttpSession> WinHttpWin32::open(std::uint32_t accessType,
                                                   const std::u16string& proxyName) const {
    // A new fetch: nothing has answered it yet.
    bodyEnd_->store(BodyEnd::noResponse);
    const std::wstring proxy = wide(proxyName);
    // The agent name is null, and flags 0 keep the session synchronous. An empty proxy name goes
    // in as WINHTTP_NO_PROXY_NAME, so WinHttp sees no proxy rather than an empty name.
    WinHttpHandle session(WinHttpOpen(nullptr, accessType,
                                      proxy.empty() ? WINHTTP_NO_PROXY_NAME : proxy.c_str(),
                                      WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        return nullptr;
    }
    // The session copies the Terms, so every connection and request below it shares this object's
    // stop token and slot.
    return std::make_unique<SessionWin32>(std::move(session), Terms{stop_, bodyEnd_});
}

BodyEnd WinHttpWin32::bodyEnd() const {
    // Reads the slot that the requests' BodyTally settles into.
    return bodyEnd_->load();
}

const WinHttp& defaultWinHttp() {
    // Holds nothing that changes but the answer of bodyEnd(), which the
    // callers of the default never ask: one instance serves every thread.
    static const WinHttpWin32 instance;
    return instance;
}

}  // namespace quorrin
