#include "platform/codepage/codepage.h"

#include <windows.h>

// The two calls are the system's own; only the unit type differs, and
// wchar_t is a UTF-16 unit on Windows. The ANSI code page is the system's
// (936 where the client runs); no default character is ever passed.
namespace quorrin {

static_assert(sizeof(wchar_t) == sizeof(char16_t));
static_assert(kCompositeCheck == WC_COMPOSITECHECK);
static_assert(kCodePageAnsi == CP_ACP && kCodePageUtf8 == CP_UTF8);

int multiByteToWideChar(unsigned codePage, unsigned flags, const char* narrow, int length,
                        char16_t* wide, int capacity) {
    return MultiByteToWideChar(codePage, flags, narrow, length, reinterpret_cast<wchar_t*>(wide),
                               capacity);
}

int wideCharToMultiByte(unsigned codePage, unsigned flags, const char16_t* wide, int length,
                        char* narrow, int capacity) {
    return WideCharToMultiByte(codePage, flags, reinterpret_cast<const wchar_t*>(wide), length,
                               narrow, capacity, nullptr, nullptr);
}

}  // namespace quorrin
