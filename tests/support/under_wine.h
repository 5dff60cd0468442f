#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorrin::testing {

// Whether the test runs under wine rather than on Windows itself: wine's
// ntdll exports wine_get_version. A case where wine is known to answer
// otherwise than Windows (each one says why) is skipped there.
inline bool underWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace quorrin::testing
