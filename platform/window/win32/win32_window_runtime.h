#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/pending_events.h"
#include "platform/window/queued_window_runtime.h"
#include "platform/window/win32/modal_dialog.h"
#include "platform/window/win32/report_list.h"
#include "platform/window/win32/win32_handles.h"

namespace quorrin {

// The window runtime on Win32. Create it on the window thread, which then
// owns every window; it must handle its messages (runMessageLoop(), or
// processPendingEvents() in a loop of the caller's own).
//
// How workers' calls reach the window thread is QueuedWindowRuntime's; here
// a worker's writes wake the window thread with a message posted to a
// message-only window of the runtime, and what a worker waits for (a modal
// window, a message box, the clipboard) is sent to that window, which the
// system hands to the window thread whenever it takes messages, inside
// modal loops too. beginClosing() also closes the open modal windows and
// message boxes.
class Win32WindowRuntime final : public QueuedWindowRuntime {
  public:
    using ModalWindowFactory = std::function<std::unique_ptr<ModalDialog>()>;
    // Hands an http or https address to the browser; answers whether it
    // went.
    using BrowserOpener = std::function<bool(const std::wstring&)>;

    Win32WindowRuntime();
    // Begins closing and waits for every worker.
    ~Win32WindowRuntime() override;

    // The controls behind the control identities: an EDIT, a STATIC or a
    // BUTTON for texts, any control for visibility. Unbound controls read as
    // empty and ignore writes. Window thread only, before workers start.
    void bindControl(Control control, HWND window);
    // An owner-data report view (LVS_REPORT | LVS_OWNERDATA) with its
    // columns; the runtime answers for its rows. Window thread only.
    void bindList(HWND list);
    // Window thread only; null before bindList.
    [[nodiscard]] ReportList* list() { return list_.get(); }
    // Builds a fresh second window each time a command loads it.
    void setModalWindowFactory(ModalWindowId window, ModalWindowFactory factory);

    // Runs on the window thread each time a modal window or message box has
    // opened, with that window; tests answer it from here.
    void setModalShownHook(std::function<void(HWND)> hook);
    // Runs on the window thread whenever rows came into the list or left it,
    // with the count.
    void setListCountHook(std::function<void(int)> hook);
    // Runs on the window thread when the browser could not be started, with
    // the address.
    void setBrowserFailedHook(std::function<void(const Text&)> hook);
    // How addresses reach the browser: the shell's "open" by default.
    void setBrowserOpener(BrowserOpener opener);
    // Sees each message the window thread takes before it is dispatched,
    // and answers whether it has handled it (a dialog's keys, shortcuts).
    void setMessageFilter(std::function<bool(MSG&)> filter);

    // Window thread: handles messages until WM_QUIT; answers its code.
    int runMessageLoop();
    // Window thread: the runtime's message-only window.
    [[nodiscard]] HWND messageWindow() const { return messageWindow_.get(); }

    void runModalWindow(ModalWindowId window) override;
    void setClipboardText(const Text& text) override;
    void processPendingEvents() override;

  protected:
    void doShowMessageBox(const Text& text, const Text& caption) override;
    void doOpenInBrowser(const Text& address) override;

    [[nodiscard]] bool onWindowThread() const override;
    [[nodiscard]] Text shownText(Control control) override;
    void showText(Control control, const Text& text) override;
    void showVisible(Control control, bool visible) override;
    void showCleared() override;
    void showAppended(std::vector<SharedRow> rows) override;
    void showReplaced(int row, SharedRow cells) override;
    void wakeToApply() override;
    void wakeToApplyPaced() override;
    void applyAfter(std::chrono::milliseconds delay) override;
    void cancelPacedApply() override;
    void runOnWindowThreadAndWait(const std::function<void()>& action) override;
    void handleEvents() override;
    void closeWaitedWindows() override;

  private:
    // What the message-only window is told: apply the queue now or once a
    // frame has passed, a dialog of ours has shown (its window in lParam),
    // run a waited-for call (the routine in lParam).
    enum WakeReason : WPARAM { kApplyNow = 1, kApplyPaced = 2, kModalShown = 3, kRunWaited = 4 };
    struct OpenModal {
        HWND window;
        bool messageBox;
    };

    static LRESULT CALLBACK messageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The parent of bound controls hears of typing and of the list first.
    std::optional<LRESULT> onParentMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void watchParent(HWND control);
    [[nodiscard]] HWND windowOf(Control control) const;
    // Handles the messages waiting now; false once WM_QUIT was taken (it is
    // posted again for the loop that ends on it).
    bool pumpWaiting();
    void dispatch(MSG& message);
    // Window thread, on a timer while a message box is open: finds the box
    // once it shows, and tells the shown hook.
    void noteMessageBox();
    void opened(HWND window, bool messageBox);
    void closed(HWND window);

    const DWORD windowThread_;
    const UINT wakeMessage_;  // registered once for the process
    UniqueWindow messageWindow_;
    bool pacerSet_ = false;  // window thread
    std::map<Control, HWND> controls_;
    std::vector<HWND> watchedParents_;
    std::unique_ptr<ReportList> list_;

    std::map<ModalWindowId, ModalWindowFactory> factories_;
    std::vector<OpenModal> openModals_;
    std::function<void(HWND)> shownHook_;
    std::function<void(int)> listCountHook_;
    std::function<void(const Text&)> browserFailedHook_;
    BrowserOpener browserOpener_;
    std::function<bool(MSG&)> messageFilter_;
    PendingEventsHandler previousHandler_ = nullptr;
};

}  // namespace quorrin
