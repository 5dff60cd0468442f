/*
 * Builds the Win32 pieces the client's windows share: child controls with the font set, a window
 * font whose face can show GB2312 text, the frame size around a client area, and moving a control.
 * makeWindowFont() takes the system message font's size and asks chineseFace() for a face.
 * chineseFace() enumerates the GB2312 fonts on the screen, and noteFace() records both the first
 * face seen and the best-ranked face from kPreferredFaces.
 */
#include "platform/window/win32/controls.h"

#include <array>
#include <string>

namespace quorrin {
namespace {

// Faces that have the Chinese glyphs, best first.
constexpr std::array<const wchar_t*, 4> kPreferredFaces{
    L"Microsoft YaHei",
    L"SimSun",
    L"NSimSun",
    L"WenQuanYi Micro Hei",
};

struct FaceSearch {
    std::wstring preferred;  // the best of kPreferredFaces seen so far
    // A rank equal to the list's size means no preferred face has been seen yet.
    std::size_t rank = kPreferredFaces.size();
    std::wstring any;  // the first face seen with the glyphs
};

int CALLBACK noteFace(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                      LPARAM context) {
    auto& search = *reinterpret_cast<FaceSearch*>(context);
    const std::wstring face = font->lfFaceName;
    // Faces starting with "@" are the vertical variants.
    if (face.empty() || face.front() == L'@') {
        return 1;
    }
    if (search.any.empty()) {
        search.any = face;
    }
    // Only better ranks are tried, so once SimSun is seen, "Microsoft YaHei" can still replace it
    // but NSimSun cannot.
    for (std::size_t rank = 0; rank < search.rank; ++rank) {
        if (face == kPreferredFaces[rank]) {
            search.preferred = face;
            search.rank = rank;
            break;
        }
    }
    // Returning nonzero keeps the enumeration going over the rest of the fonts.
    return 1;
}

std::wstring chineseFace() {
    FaceSearch search;
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    if (HDC screen = GetDC(nullptr)) {
        EnumFontFamiliesExW(screen, &wanted, &noteFace, reinterpret_cast<LPARAM>(&search), 0);
        ReleaseDC(nullptr, screen);
    }
    // If no GB2312 face exists, this is empty and the font's face name is left empty.
    return search.preferred.empty() ? search.any : search.preferred;
}

}  // namespace

HWND createControl(HWND parent, const ChildSpec& spec, HFONT font) {
    const std::wstring text(spec.text);
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (spec.hidden ? 0 : WS_VISIBLE) | spec.style;
    HWND control = CreateWindowExW(spec.exStyle, spec.className, text.c_str(), style, spec.place.x,
                                   spec.place.y, spec.place.width, spec.place.height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control != nullptr && font != nullptr) {
        // FALSE skips the redraw, since the control has only just been created.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return control;
}

UniqueFont makeWindowFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONTW font{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        font = metrics.lfMessageFont;
    }
    if (font.lfHeight == 0) {
        // -12 serves when the metrics call fails or gives no height.
        font.lfHeight = -12;
    }
    font.lfWeight = FW_NORMAL;
    font.lfItalic = FALSE;
    font.lfCharSet = GB2312_CHARSET;
    const std::wstring face = chineseFace();
    // At most LF_FACESIZE - 1 characters are copied, so a longer name is cut and the terminator
    // still fits.
    const std::size_t length = face.copy(font.lfFaceName, LF_FACESIZE - 1);
    font.lfFaceName[length] = L'\0';
    return UniqueFont(CreateFontIndirectW(&font));
}

SIZE outerSize(int width, int height, DWORD style, DWORD exStyle) {
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void placeControl(HWND control, const ControlPlace& place) {
    SetWindowPos(control, nullptr, place.x, place.y, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quorrin
