/*
 * Builds the status bar, a child window of its own class holding a message line on top and a row
 * beneath of command text, progress, row count, a waiting label and a stop button placed from the
 * right. Events go into a StatusModel, and the bar shows the texts and progress the model derives.
 * Page and row events go through refreshSoon, which shows the counts and progress at most once per
 * kRefreshInterval with a timer. refresh shows them at once and cancels any pending timer. The
 * message line is cut with an ellipsis, so its full text is also its tooltip.
 */
#include "app/windows/win32/status_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "app/windows/window_layout.h"
#include "platform/window/win32/wide_text.h"

namespace quorrin {
namespace {

constexpr const wchar_t* kBarClass = L"QuorrinStatusBar";
// The timer id belongs to this bar's window, so it cannot clash with the main window's timers.
constexpr UINT_PTR kRefreshTimer = 1;

// Each id after kMessageId is one more than the one before it.
enum PartId : int {
    kMessageId = 201,
    kCommandId,
    kProgressId,
    kRowsId,
    kWaitingId,
    kStopId,
};

// Places within the bar, which is as high as its place in the window.
constexpr int kLeft = 16;
constexpr int kRight = 10;
constexpr int kGap = 6;
// The message line takes the whole width less the side margins. layout sets its width.
constexpr ControlPlace kMessagePlace{kLeft, 2, 0, 24};
constexpr int kRowTop = 30;
constexpr int kRowHeight = 26;
constexpr int kStopWidth = 56;
constexpr int kWaitingWidth = 72;
constexpr int kRowsWidth = 80;  // room for a six-figure count
constexpr int kProgressWidth = 160;
constexpr int kProgressHeight = 16;

}  // namespace

void StatusBar::registerClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &StatusBar::barProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kBarClass;
    // Registered once; a second bar finds it there.
    RegisterClassExW(&windowClass);
}

StatusBar::StatusBar(HWND parent, const ControlPlace& place, int id, HFONT font,
                     std::function<void()> stop)
    : stop_(std::move(stop)) {
    registerClass();
    // barProc stores the object at WM_NCCREATE, so bar_ is set before this call returns.
    // WS_EX_CONTROLPARENT lets Tab step into the bar's children.
    bar_ = CreateWindowExW(WS_EX_CONTROLPARENT, kBarClass, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, place.x,
                           place.y, place.width, place.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), this);

    const DWORD label = SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE;
    // SS_NOTIFY makes the static answer mouse hit tests, so its tooltip can see the pointer.
    messageLine_ = createControl(
        bar_, {WC_STATICW, L"", label | SS_ENDELLIPSIS | SS_NOTIFY, 0, {}, kMessageId}, font);
    command_ = createControl(bar_, {WC_STATICW, L"", label, 0, {}, kCommandId}, font);
    progress_ = createControl(bar_, {PROGRESS_CLASSW, L"", 0, 0, {}, kProgressId}, font);
    rows_ = createControl(
        bar_, {WC_STATICW, L"", SS_RIGHT | SS_NOPREFIX | SS_CENTERIMAGE, 0, {}, kRowsId}, font);
    // The last field starts the waiting label hidden. showLine shows it once there is text.
    waiting_ = createControl(bar_, {WC_STATICW, L"", label, 0, {}, kWaitingId, true}, font);
    // The stop button stays disabled until the model enables stopping.
    stopButton_ = createControl(bar_,
                                {WC_BUTTONW,
                                 wideLiteral(layout::kStopText),
                                 BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED,
                                 0,
                                 {},
                                 kStopId},
                                font);
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, bar_, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
    // A long message is cut short on the line; the whole of it is its tip.
    SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, 600);
    addTip(stopButton_, wideLiteral(layout::kStopTip));
    addTip(messageLine_, L"");
    // layout comes first, then showLine, which may lay the row out again, then refresh to fill in
    // the counts.
    layout(place.width);
    showLine();
    refresh();
}

StatusBar::~StatusBar() {
    // bar_ is null once the window has had WM_NCDESTROY. Otherwise the timer stops and messages
    // stop reaching this object.
    if (bar_ != nullptr) {
        KillTimer(bar_, kRefreshTimer);
        SetWindowLongPtrW(bar_, GWLP_USERDATA, 0);
    }
}

HWND StatusBar::part(std::string_view name) const {
    // Unknown names answer null, which the main window's control() passes on to its caller.
    const std::pair<std::string_view, HWND> parts[] = {
        {"状态消息", messageLine_}, {"状态命令", command_}, {"状态进度", progress_},
        {"状态行数", rows_},        {"状态等待", waiting_}, {layout::kStopText, stopButton_},
    };
    for (const auto& [partName, window] : parts) {
        if (partName == name) {
            return window;
        }
    }
    return nullptr;
}

LRESULT CALLBACK StatusBar::barProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        static_cast<StatusBar*>(created)->bar_ = window;
    }
    auto* bar = reinterpret_cast<StatusBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (bar == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // bar_ is cleared so the destructor skips a window that no longer exists.
        bar->bar_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return bar->onMessage(message, wParam, lParam);
}

LRESULT StatusBar::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // stop_ may be empty, and then a click does nothing.
            if (LOWORD(wParam) == kStopId && HIWORD(wParam) == BN_CLICKED && stop_) {
                stop_();
            }
            return 0;
        case WM_CTLCOLORSTATIC:
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_SIZE:
            layout(LOWORD(lParam));
            return 0;
        case WM_TIMER:
            // Only the timer set by refreshSoon is handled. Other timers go to DefWindowProcW.
            if (wParam == kRefreshTimer) {
                refresh();
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(bar_, message, wParam, lParam);
}

// Parts are placed from the right edge leftward, and right tracks the free edge. The command text
// takes what is left, never a negative width.
void StatusBar::layout(int width) {
    ControlPlace message = kMessagePlace;
    message.width = std::max(0, width - kLeft - kRight);
    placeControl(messageLine_, message);

    int right = width - kRight;
    placeControl(stopButton_, {right - kStopWidth, kRowTop, kStopWidth, kRowHeight});
    right -= kStopWidth + kGap;
    // The waiting label takes room only while visible. showLine lays the row out again when that
    // changes.
    if (IsWindowVisible(waiting_)) {
        placeControl(waiting_, {right - kWaitingWidth, kRowTop, kWaitingWidth, kRowHeight});
        right -= kWaitingWidth + kGap;
    }
    placeControl(rows_, {right - kRowsWidth, kRowTop, kRowsWidth, kRowHeight});
    right -= kRowsWidth + kGap;
    placeControl(progress_, {right - kProgressWidth, kRowTop + (kRowHeight - kProgressHeight) / 2,
                             kProgressWidth, kProgressHeight});
    right -= kProgressWidth + kGap;
    placeControl(command_, {kLeft, kRowTop, std::max(0, right - kLeft), kRowHeight});
}

void StatusBar::addTip(HWND control, const std::wstring& text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // TTF_IDISHWND makes uId the control's handle. TTF_SUBCLASS lets the tooltip watch that
    // control's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = bar_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    std::wstring copy = text;  // the tip keeps its own copy of the text
    tool.lpszText = copy.data();
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void StatusBar::commandStarted(CommandKind kind) {
    // The start of a command repaints at once rather than after a throttled wait.
    model_.commandStarted(kind);
    showMessage(toWide(model_.message()));
    refresh();
}

void StatusBar::pageStarted(int page, int pages) {
    model_.pageStarted(page, pages);
    refreshSoon();
}

void StatusBar::notice(const CommandNotice& notice) {
    model_.notice(notice);
    showMessage(toWide(model_.message()));
    // A finished or stopped command shows its final counts at once instead of waiting for the
    // timer.
    if (notice.kind == NoticeKind::finished || notice.kind == NoticeKind::stopped) {
        refresh();
    }
}

void StatusBar::lineChanged(CommandDispatcher::Line line) {
    // The model reports whether the change ended the command, and only then are the counts
    // repainted at once.
    const bool ended = model_.lineChanged(line);
    showLine();
    if (ended) {
        refresh();
    }
}

void StatusBar::showLine() {
    const std::wstring waiting = toWide(model_.waitingText());
    SetWindowTextW(waiting_, waiting.c_str());
    const bool shown = !waiting.empty();
    // Showing or hiding the label changes the space for the other parts, so the row is laid out
    // again at the bar's current width.
    if (shown != (IsWindowVisible(waiting_) != FALSE)) {
        ShowWindow(waiting_, shown ? SW_SHOWNA : SW_HIDE);
        RECT area{};
        GetClientRect(bar_, &area);
        layout(area.right);
    }
    EnableWindow(stopButton_, model_.stopEnabled() ? TRUE : FALSE);
}

void StatusBar::rowsListed(int rows) {
    model_.rowsListed(rows);
    refreshSoon();
}

void StatusBar::showMessage(const std::wstring& message) {
    message_ = message;
    SetWindowTextW(messageLine_, message_.c_str());
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = bar_;
    tool.uId = reinterpret_cast<UINT_PTR>(messageLine_);
    std::wstring copy = message_;
    tool.lpszText = copy.data();
    SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void StatusBar::refreshSoon() {
    using Clock = std::chrono::steady_clock;
    const auto since = Clock::now() - lastRefresh_;
    // For example, with a 200 ms interval and 50 ms since the last refresh, a timer is set for 150
    // ms. A timer already pending keeps its deadline, and if SetTimer fails the next call tries
    // again.
    if (since >= kRefreshInterval) {
        refresh();
    } else if (!refreshSet_) {
        // Rounding up means the timer never fires before the interval has passed.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(kRefreshInterval - since);
        refreshSet_ = SetTimer(bar_, kRefreshTimer, static_cast<UINT>(wait.count()), nullptr) != 0;
    }
}

void StatusBar::refresh() {
    if (refreshSet_) {
        KillTimer(bar_, kRefreshTimer);
        refreshSet_ = false;
    }
    lastRefresh_ = std::chrono::steady_clock::now();
    SetWindowTextW(rows_, toWide(model_.rowsText()).c_str());
    SetWindowTextW(command_, toWide(model_.commandText()).c_str());
    const StatusModel::Progress progress = model_.progress();
    const LONG_PTR style = GetWindowLongPtrW(progress_, GWL_STYLE);
    // A maximum of 0 means the page count is not known yet. PBS_MARQUEE must be in the style
    // before PBM_SETMARQUEE starts the animation.
    if (progress.maximum == 0) {
        // Busy until the pages are known.
        if ((style & PBS_MARQUEE) == 0) {
            SetWindowLongPtrW(progress_, GWL_STYLE, style | PBS_MARQUEE);
        }
        SendMessageW(progress_, PBM_SETMARQUEE, TRUE, 30);
        // The range and position are left untouched while the marquee runs.
        return;
    }
    // The marquee is stopped and its style cleared before the range is set, so the bar shows a
    // position again.
    if ((style & PBS_MARQUEE) != 0) {
        SendMessageW(progress_, PBM_SETMARQUEE, FALSE, 0);
        SetWindowLongPtrW(progress_, GWL_STYLE, style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
    }
    SendMessageW(progress_, PBM_SETRANGE32, 0, progress.maximum);
    SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(progress.value), 0);
}

}  // namespace quorrin
