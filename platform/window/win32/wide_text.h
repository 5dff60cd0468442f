#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/text/text.h"

// The one place where the windows' texts cross between code page 936 and
// the UTF-16 the W entry points take.
namespace quorrin {

[[nodiscard]] std::wstring toWide(std::string_view text);
[[nodiscard]] inline std::wstring toWide(const Text& text) {
    return toWide(text.view());
}
// Characters code page 936 lacks become "?"; a U+0000 ends the text.
[[nodiscard]] Text fromWide(std::wstring_view text);
// Whether code page 936 holds every character of the text, so that
// fromWide gives it back unchanged.
[[nodiscard]] bool fitsCodePage936(std::wstring_view text);
// The system's own literals are UTF-8 in the source.
[[nodiscard]] std::wstring wideLiteral(std::string_view utf8);

// A window's text, as it shows it now.
[[nodiscard]] std::wstring wideWindowText(HWND window);
[[nodiscard]] inline Text windowText(HWND window) {
    return fromWide(wideWindowText(window));
}

}  // namespace quorrin
