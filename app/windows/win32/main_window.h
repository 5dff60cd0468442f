#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_dispatcher.h"
#include "app/windows/win32/status_bar.h"
#include "app/windows/window_layout.h"
#include "platform/text/text.h"
#include "platform/window/win32/win32_handles.h"
#include "platform/window/win32/win32_window_runtime.h"

namespace quorrin {

// The client's main window on Win32: the keyword, the three command buttons,
// the group button, the status label, the result list (an owner-data
// SysListView32 in report view) and, below it, the status bar. It binds its
// controls to the runtime so that commands reach them by identity; its
// click handlers only hand the click to the dispatcher (or open the group
// address). Window thread only.
//
// Keys: Enter in the keyword box searches, Esc stops the running command,
// Ctrl+C in the list copies the selected rows, Ctrl+S exports every row; a
// double click on a row resolves it.
class MainWindow {
  public:
    MainWindow(Win32WindowRuntime& runtime, CommandDispatcher& dispatcher, const Text& siteBase,
               HFONT font);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    [[nodiscard]] HWND handle() const { return window_.get(); }
    // A control by its name: a control identity's name, "超级列表框1", or a
    // part of the status bar; null for another name.
    [[nodiscard]] HWND control(std::string_view name) const;
    [[nodiscard]] StatusBar& statusBar() { return *status_; }

    void show();
    // Runs once closing has begun (the program ends its message loop here).
    void setClosedHandler(std::function<void()> closed) { closed_ = std::move(closed); }
    // Sees the window thread's messages first: the keys of a dialog (Tab,
    // Enter, Esc) and the window's shortcuts.
    bool filterMessage(MSG& message);

    // Hands a command button's click to the dispatcher, unless the keyword
    // holds characters code page 936 cannot: those would be searched as
    // "?". Answers whether the command was started.
    bool clickCommand(Control button);
    // The selected rows as tab-separated lines, onto the clipboard.
    void copySelectedRows();
    // Every row, in the order shown, into a CSV file; answers whether it was
    // written.
    bool exportRows(const std::wstring& path);

  private:
    static void registerClass();
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id, int code);
    std::optional<LRESULT> onNotify(const NMHDR& header);
    void createControls(const Text& siteBase);
    HWND addControl(const layout::ControlSpec& spec, const wchar_t* className, DWORD style,
                    std::wstring_view text);
    void createList();
    // The list and the status bar grow with the window; the button beside
    // the list keeps to its right edge.
    void layOut(int width, int height);
    void showListMenu();
    void exportRowsAsked();
    // Closing stops the commands and releases workers blocked on the window
    // before the window goes away.
    void close();

    Win32WindowRuntime& runtime_;
    CommandDispatcher& dispatcher_;
    HFONT font_;
    UniqueWindow window_;
    HWND keyword_ = nullptr;
    HWND list_ = nullptr;
    HWND loadAll_ = nullptr;
    std::unique_ptr<StatusBar> status_;
    UniqueMenu hiddenMenu_;  // defined by the window, never shown
    UniqueAccelerators shortcuts_;
    std::function<void()> closed_;
};

}  // namespace quorrin
