#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/command_dispatcher.h"
#include "app/command_feedback.h"
#include "app/windows/status_model.h"
#include "app/windows/window_feedback.h"
#include "platform/text/text.h"
#include "platform/window/win32/controls.h"

namespace quorrin {

// The status bar along the bottom of the main window, on Win32: the message
// line above; the running command and its page, a progress bar, the rows
// listed, the clicks waiting their turn and a stop button below. What it
// says is the StatusModel's. A child window of the main window, destroyed
// with it; window thread only.
class StatusBar final : public StatusSink {
  public:
    StatusBar(HWND parent, const ControlPlace& place, int id, HFONT font,
              std::function<void()> stop);
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;
    ~StatusBar();

    [[nodiscard]] HWND handle() const { return bar_; }
    // Its parts by name: 状态消息, 状态命令, 状态进度, 状态行数, 状态等待,
    // 停止; null for another name.
    [[nodiscard]] HWND part(std::string_view name) const;

    void commandStarted(CommandKind kind) override;
    void pageStarted(int page, int pages) override;
    void notice(const CommandNotice& notice) override;
    void lineChanged(CommandDispatcher::Line line) override;
    void rowsListed(int rows);
    // A message of the window's own, in a text code page 936 may not hold.
    void showMessage(const std::wstring& message);

    // What the message line says now, in full.
    [[nodiscard]] const std::wstring& message() const { return message_; }

  private:
    // Where a command is changes with every page and every row; the bar
    // shows it at most every kRefreshInterval, since each change repaints
    // text the window thread would rather spend on the list.
    static constexpr std::chrono::milliseconds kRefreshInterval{100};

    static void registerClass();
    static LRESULT CALLBACK barProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void layout(int width);
    void addTip(HWND control, const std::wstring& text);
    void showLine();
    void refreshSoon();
    void refresh();

    StatusModel model_;
    std::function<void()> stop_;
    HWND bar_ = nullptr;
    HWND messageLine_ = nullptr;
    HWND command_ = nullptr;
    HWND progress_ = nullptr;
    HWND rows_ = nullptr;
    HWND waiting_ = nullptr;
    HWND stopButton_ = nullptr;
    HWND tips_ = nullptr;
    std::wstring message_;
    bool refreshSet_ = false;
    std::chrono::steady_clock::time_point lastRefresh_;
};

}  // namespace quorrin
