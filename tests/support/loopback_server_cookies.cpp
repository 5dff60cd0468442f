#include "tests/support/loopback_server_cookies.h"

#ifdef _WIN32

#include <string>
#include <string_view>

#include <windows.h>
#include <wininet.h>

namespace quorrin {

void forgetLoopbackCookies() {
    constexpr const char* kAddress = "http://127.0.0.1/";
    // HttpOnly ones too, which WinInet hides unless asked.
    constexpr DWORD kAll = INTERNET_COOKIE_HTTPONLY;
    // A first try uses 4096 bytes. When WinInet reports the buffer too small, it has written the
    // needed size into `size`, and the second call uses that.
    std::string cookies(4096, '\0');
    auto size = static_cast<DWORD>(cookies.size());
    if (!InternetGetCookieExA(kAddress, nullptr, cookies.data(), &size, kAll, nullptr)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return;  // none kept
        }
        cookies.assign(size, '\0');
        if (!InternetGetCookieExA(kAddress, nullptr, cookies.data(), &size, kAll, nullptr)) {
            return;
        }
    }
    // Cut at the first NUL, or at the reported size when there is none, so trailing zero padding
    // never reaches the name parsing below.
    cookies.resize(cookies.find('\0') == std::string::npos ? size : cookies.find('\0'));
    // "a=1; b=2": each name is set again with an expiry in the past.
    std::string_view rest = cookies;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (item.starts_with(' ')) {
            item.remove_prefix(1);
        }
        const std::string name(item.substr(0, item.find('=')));
        if (!name.empty()) {
            InternetSetCookieExA(kAddress, name.c_str(),
                                 "gone; expires=Thu, 01-Jan-1970 00:00:00 GMT; HttpOnly", kAll, 0);
        }
    }
}

}  // namespace quorrin

#else

namespace quorrin {

void forgetLoopbackCookies() {}

}  // namespace quorrin

#endif
