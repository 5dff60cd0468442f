#pragma once

#include <windows.h>

#include <string_view>

#include "platform/window/win32/win32_handles.h"

// Small helpers the client's Win32 windows are built with.
namespace quorrin {

struct ControlPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A child control of `parent` with the window font, visible unless `style`
// leaves WS_VISIBLE out on purpose (pass `hidden`). Its id is how the parent
// tells its notifications apart.
struct ChildSpec {
    const wchar_t* className;
    std::wstring_view text;
    DWORD style = 0;
    DWORD exStyle = 0;
    ControlPlace place;
    int id = 0;
    bool hidden = false;
};
HWND createControl(HWND parent, const ChildSpec& spec, HFONT font);

// The windows' font: the message font's size in a face that has the Chinese
// glyphs ("Microsoft YaHei" or "SimSun" on Windows, whatever the system
// offers for GB2312 elsewhere, such as WenQuanYi under wine).
[[nodiscard]] UniqueFont makeWindowFont();

// The outer size of a window whose client area is `width` by `height`.
[[nodiscard]] SIZE outerSize(int width, int height, DWORD style, DWORD exStyle);

// Moves a child control within its parent.
void placeControl(HWND control, const ControlPlace& place);

}  // namespace quorrin
