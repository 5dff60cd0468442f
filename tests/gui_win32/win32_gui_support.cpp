/*
 * Test helpers for the Win32 GUI: they handle the window thread's messages until a condition
 * holds, convert between UTF-8 and UTF-16, read controls, list cells, the clipboard and message
 * boxes, and build a Client. Client creates ClientWindows over its own runtime and state and shows
 * the main window; settle waits for workers to finish, then pushes their queued writes to the
 * window.
 */
#include "tests/gui_win32/win32_gui_support.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/codepage/codepage.h"
#include "platform/window/win32/wide_text.h"

namespace quorrin::gui_win32 {

// Messages are handled before every check, so a condition that waits on window-thread writes can
// come true; a zero timeout still handles messages and checks once.
bool waitUntil(Win32WindowRuntime& runtime, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        runtime.processPendingEvents();
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Waits at most 10 ms but wakes on any input, including input already queued, so the loop
        // neither spins nor sleeps past a message.
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

std::wstring w(std::string_view utf8) {
    return wideLiteral(utf8);
}

std::string utf8(const std::wstring& text) {
    // Copies each UTF-16 unit into a char16_t, which relies on wchar_t being 16 bits as on
    // Windows.
    return fromUtf16(kCodePageUtf8, std::u16string(text.begin(), text.end()));
}

std::wstring textOf(HWND window) {
    return wideWindowText(window);
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    // Class names longer than 63 characters come back cut short.
    GetClassNameW(window, name, 64);
    return name;
}

RECT placeOf(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // A RECT holds two POINTs, so both corners are mapped from screen to parent client
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

int listedCount(HWND list) {
    return ListView_GetItemCount(list);
}

std::wstring listedCell(HWND list, int row, int column) {
    wchar_t cell[512] = {};
    // Cells longer than 511 characters come back cut short.
    ListView_GetItemText(list, row, column, cell, 512);
    return cell;
}

std::vector<std::wstring> listedTitles(HWND list) {
    std::vector<std::wstring> titles;
    for (int row = 0; row < listedCount(list); ++row) {
        titles.push_back(listedCell(list, row, 0));
    }
    return titles;
}

void selectListRow(HWND list, int row) {
    // Row -1 clears every row's selection and focus first, so only `row` stays selected.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void addRow(Win32WindowRuntime& runtime, const std::vector<Text>& cells) {
    const int row = runtime.insertRow();
    for (std::size_t column = 0; column < cells.size(); ++column) {
        runtime.setCellText(row, static_cast<int>(column), cells[column]);
    }
}

std::wstring clipboardText() {
    std::wstring text;
    // A clipboard that cannot be opened reads as empty text.
    if (!OpenClipboard(nullptr)) {
        return text;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::wstring messageBoxText(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // Static children with no text are skipped; the first one with text is taken.
        if (classOf(child) == L"Static" && !textOf(child).empty()) {
            return textOf(child);
        }
    }
    return {};
}

void holdForScreenshot(const std::string& name) {
    const char* hold = std::getenv("QUORRIN_SCREENSHOT_HOLD_MS");
    if (hold == nullptr) {
        return;
    }
    std::printf("holding for a screenshot: %s\n", name.c_str());
    std::fflush(stdout);
    // A value atoi cannot read gives 0, so the message is printed and nothing is held.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(hold));
    while (std::chrono::steady_clock::now() < until) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// runtime and state are declared before windows, so both exist before ClientWindows is given them.
Client::Client(const std::map<Control, Command>& commands, const Text& siteBase)
    : windows(std::make_unique<ClientWindows>(runtime, state, siteBase, commands)) {
    window().show();
}

bool Client::settle() {
    const bool ended = waitUntil([&] { return runtime.runningWorkers() == 0; });
    // Runs even after a timeout; the return value only tells whether every worker ended in time.
    runtime.applyQueued();
    runtime.processPendingEvents();
    return ended;
}

}  // namespace quorrin::gui_win32
