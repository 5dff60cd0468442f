#include "platform/window/win32/wide_text.h"

#include "platform/codepage/codepage.h"

namespace quorrin {
namespace {

std::wstring wideOf(const std::u16string& units) {
    return std::wstring(units.begin(), units.end());
}

std::u16string unitsOf(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

std::wstring toWide(std::string_view text) {
    return wideOf(toUtf16(kCodePageGbk, text));
}

Text fromWide(std::wstring_view text) {
    return Text(fromUtf16(kCodePageGbk, unitsOf(text.substr(0, text.find(L'\0')))));
}

bool fitsCodePage936(std::wstring_view text) {
    const std::u16string units = unitsOf(text);
    // Characters the code page lacks come back as "?" or as a look-alike,
    // so the round trip changes the text exactly when one is in it.
    return toUtf16(kCodePageGbk, fromUtf16(kCodePageGbk, units)) == units;
}

std::wstring wideLiteral(std::string_view utf8) {
    return wideOf(toUtf16(kCodePageUtf8, utf8));
}

std::wstring wideWindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

}  // namespace quorrin
