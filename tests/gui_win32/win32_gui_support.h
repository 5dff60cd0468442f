#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/windows/win32/client_windows.h"
#include "platform/text/text.h"
#include "platform/window/win32/win32_window_runtime.h"

namespace quorrin::gui_win32 {

inline const char* const kTestSiteBase = "http://share.test:8080";

// Handles the window thread's messages until the condition holds; false
// once `timeout` has passed.
bool waitUntil(Win32WindowRuntime& runtime, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// UTF-16 of a UTF-8 literal.
[[nodiscard]] std::wstring w(std::string_view utf8);
// UTF-8 of a UTF-16 text, for failure messages.
[[nodiscard]] std::string utf8(const std::wstring& text);

[[nodiscard]] std::wstring textOf(HWND window);
[[nodiscard]] std::wstring classOf(HWND window);
// Where a control is in its parent's client area.
[[nodiscard]] RECT placeOf(HWND control);

// The list as the view shows it: rows, and a cell as it is painted.
[[nodiscard]] int listedCount(HWND list);
[[nodiscard]] std::wstring listedCell(HWND list, int row, int column);
[[nodiscard]] std::vector<std::wstring> listedTitles(HWND list);
// Makes the row shown at `row` the focused, only selected one.
void selectListRow(HWND list, int row);
// Adds a row on the window thread, as a command would.
void addRow(Win32WindowRuntime& runtime, const std::vector<Text>& cells);

[[nodiscard]] std::wstring clipboardText();
// The text of a message box: its static control, whatever its id.
[[nodiscard]] std::wstring messageBoxText(HWND box);

// With QUORRIN_SCREENSHOT_HOLD_MS set, says so on standard output and keeps
// handling messages that long, so that tests/gui_win32/screenshots.sh can
// take a picture of the display, named `name`; without it, does nothing.
// (Wine paints windows the screen device context cannot read back, so the
// picture is taken from outside.)
void holdForScreenshot(const std::string& name);

// The runtime, the program state and the windows, with the commands a test
// binds to the buttons; the main window is shown.
struct Client {
    explicit Client(const std::map<Control, Command>& commands,
                    const Text& siteBase = kTestSiteBase);

    Win32WindowRuntime runtime;
    ProgramState state;
    std::unique_ptr<ClientWindows> windows;
    MainWindow& window() { return windows->mainWindow(); }
    HWND control(std::string_view name) { return window().control(name); }
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return gui_win32::waitUntil(runtime, condition, timeout);
    }
    // Waits until no command runs and every write has reached the window.
    bool settle();
};

}  // namespace quorrin::gui_win32
