#pragma once

#include <array>

#include "platform/window/window_runtime.h"

// The places, sizes and texts of the client's two windows, the same on every
// toolkit. Places are pixels in the window's client area; texts are UTF-8.
namespace quorrin::layout {

struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] constexpr int right() const { return x + width; }
    [[nodiscard]] constexpr int bottom() const { return y + height; }
};

// A control of the main window that the commands reach by identity.
struct ControlSpec {
    Control control;
    const char* text;  // initial text (标签1's is made from the site's address)
    Place place;
};

inline constexpr const char* kMainCaption = "Quorrin";
// Where the main window opens, and its first size, below which it does not
// shrink: the controls keep the places they have at this size.
inline constexpr Place kMainWindow{50, 50, 810, 441};

inline constexpr ControlSpec kSiteLabel{Control::标签1, "", {24, 8, 528, 24}};
inline constexpr ControlSpec kKeyword{Control::编辑框1, "爵迹", {16, 40, 424, 32}};
inline constexpr ControlSpec kSearch{Control::按钮1, "搜索", {456, 40, 80, 32}};
// Starts hidden; a search shows it.
inline constexpr ControlSpec kStatusLabel{Control::透明标签1, "", {536, 40, 176, 32}};
inline constexpr ControlSpec kResolve{Control::按钮3, "选中想下载的点击我", {632, 40, 120, 32}};
inline constexpr ControlSpec kGroup{Control::按钮2, "一键加入交流群", {648, 0, 104, 32}};
inline constexpr ControlSpec kLoadAll{Control::按钮4, "加载全部", {720, 88, 80, 32}};

inline constexpr const char* kListName = "超级列表框1";
inline constexpr Place kList{16, 80, 704, 296};

struct ColumnSpec {
    const char* title;
    int width;
};
inline constexpr std::array<ColumnSpec, kResultColumns> kColumns{{
    {"结果", 400},
    {"分享人", 100},
    {"分享时间", 150},
}};

// The window defines a menu with one item, both hidden and bound to nothing.
inline constexpr const char* kMenu = "菜单";
inline constexpr const char* kMenuItem = "打开下载地址";

// The status bar fills the room below the list.
inline constexpr Place kStatusBar{0, 380, 810, 61};
inline constexpr const char* kStatusBarName = "状态栏";
inline constexpr const char* kStopText = "停止";
inline constexpr const char* kStopTip = "停止正在运行的命令，并取消等待中的点击（Esc）";

// The link window: no caption.
inline constexpr Place kLinkWindow{50, 50, 304, 141};
inline constexpr const char* kLinkAddressName = "编辑框1";
inline constexpr Place kLinkAddress{8, 8, 280, 32};
inline constexpr const char* kCopyName = "按钮1";
inline constexpr const char* kCopyText = "复制链接";
inline constexpr Place kCopy{24, 64, 80, 32};
inline constexpr const char* kOpenName = "按钮2";
inline constexpr const char* kOpenText = "打开链接";
inline constexpr Place kOpen{168, 64, 80, 32};

}  // namespace quorrin::layout
