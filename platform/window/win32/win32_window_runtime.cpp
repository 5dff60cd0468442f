/*
 * Carries the queued window runtime onto Win32. A message-only window of the window thread
 * receives a registered wake message whose wParam says what to do (apply the queue now or paced,
 * tell of a shown dialog, run a call a worker waits on), and two timers, one pacing applies and
 * one looking for a message box. The parents of bound controls are subclassed so typing in an edit
 * and the list's notifications reach the runtime. Dialogs and message boxes that open are kept in
 * openModals_, so closeWaitedWindows() can post each the command that closes it.
 */
#include "platform/window/win32/win32_window_runtime.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <utility>

#include "platform/window/win32/wide_text.h"

namespace quorrin {
namespace {

constexpr const wchar_t* kMessageClass = L"QuorrinWindowRuntime";
constexpr const wchar_t* kDialogClass = L"#32770";
constexpr UINT_PTR kPaceTimer = 1;
// Looks for a message box that has just opened, until it shows.
constexpr UINT_PTR kMessageBoxTimer = 2;
constexpr UINT kMessageBoxLookEvery = 10;  // ms
constexpr UINT_PTR kParentSubclass = 1;

// The runtime whose message-only window the calling thread owns: the one of
// the window thread, none on a worker.
Win32WindowRuntime* runtimeOfThisThread() {
    // The pending-events handler is a plain function with no context, so the runtime is found
    // again through the message-only window made on this thread, whose user data points at it;
    // after the destructor has zeroed it, this yields null.
    const DWORD thread = GetCurrentThreadId();
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kMessageClass, nullptr);
         window != nullptr; window = FindWindowExW(HWND_MESSAGE, window, kMessageClass, nullptr)) {
        if (GetWindowThreadProcessId(window, nullptr) == thread) {
            return reinterpret_cast<Win32WindowRuntime*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        }
    }
    return nullptr;
}

// On a worker thread there is nothing of its own to process.
void processWindowEvents() {
    if (Win32WindowRuntime* runtime = runtimeOfThisThread()) {
        runtime->processPendingEvents();
    }
}

// A second check of the address in the form the shell gets it: only an
// http or https address may reach it, since the shell runs or opens
// whatever else it is given.
bool isWideWebAddress(const std::wstring& address) {
    return _wcsnicmp(address.c_str(), L"http://", 7) == 0 ||
           _wcsnicmp(address.c_str(), L"https://", 8) == 0;
}

bool openWithShell(const std::wstring& address) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values above 32 mean success.
    return result > 32;
}

bool isDialogWindow(HWND window) {
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) > 0 && std::wcscmp(name, kDialogClass) == 0;
}

struct BoxSearch {
    std::vector<HWND> known;
    HWND found = nullptr;
};

BOOL CALLBACK findNewDialog(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<BoxSearch*>(context);
    if (isDialogWindow(window) &&
        std::find(search.known.begin(), search.known.end(), window) == search.known.end()) {
        search.found = window;
        // FALSE ends the enumeration at the first dialog window not already known.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

Win32WindowRuntime::Win32WindowRuntime()
    : windowThread_(GetCurrentThreadId()),
      wakeMessage_(RegisterWindowMessageW(L"QuorrinWindowRuntimeWake")) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Win32WindowRuntime::messageProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kMessageClass;
    // A second runtime finds the class registered already.
    RegisterClassExW(&windowClass);
    messageWindow_.reset(CreateWindowExW(0, kMessageClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, instance, nullptr));
    // Set after creation: messages sent during CreateWindowExW find null user data and go to
    // DefWindowProcW.
    SetWindowLongPtrW(messageWindow_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The handler replaced here is kept and put back by the destructor.
    previousHandler_ = setPendingEventsHandler(&processWindowEvents);
}

Win32WindowRuntime::~Win32WindowRuntime() {
    beginClosing();
    waitForWorkers();
    setPendingEventsHandler(previousHandler_);
    for (HWND parent : watchedParents_) {
        RemoveWindowSubclass(parent, &Win32WindowRuntime::parentProc, kParentSubclass);
    }
    // From here messageProc hands any late message to DefWindowProcW.
    SetWindowLongPtrW(messageWindow_.get(), GWLP_USERDATA, 0);
    cancelPacedApply();
}

LRESULT CALLBACK Win32WindowRuntime::messageProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    auto* runtime = reinterpret_cast<Win32WindowRuntime*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (runtime == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return runtime->onMessage(message, wParam, lParam);
}

LRESULT Win32WindowRuntime::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == wakeMessage_) {
        switch (wParam) {
            case kApplyNow:
                applyQueued(kApplyBudget);
                break;
            case kApplyPaced:
                applyPaced();
                break;
            case kModalShown:
                // The dialog may have closed between the post and now.
                if (const auto window = reinterpret_cast<HWND>(lParam);
                    IsWindow(window) && shownHook_) {
                    shownHook_(window);
                }
                break;
            case kRunWaited:
                (*reinterpret_cast<const std::function<void()>*>(lParam))();
                break;
            default:
                break;
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kPaceTimer) {
        // The pace timer acts once per applyAfter(): killing it first lets the next applyAfter()
        // set it again.
        cancelPacedApply();
        applyQueued(kApplyBudget);
        return 0;
    }
    if (message == WM_TIMER && wParam == kMessageBoxTimer) {
        noteMessageBox();
        return 0;
    }
    return DefWindowProcW(messageWindow_.get(), message, wParam, lParam);
}

LRESULT CALLBACK Win32WindowRuntime::parentProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR self) {
    auto& runtime = *reinterpret_cast<Win32WindowRuntime*>(self);
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the parent's last message, so the subclass and every record of it or of
        // its controls are dropped.
        RemoveWindowSubclass(window, &Win32WindowRuntime::parentProc, kParentSubclass);
        std::erase(runtime.watchedParents_, window);
        // Its controls went before it.
        std::erase_if(runtime.controls_, [](const auto& bound) { return !IsWindow(bound.second); });
        // Without this, later row writes would reach a destroyed view.
        if (runtime.list_ && !IsWindow(runtime.list_->handle())) {
            runtime.list_.reset();
        }
    } else if (const std::optional<LRESULT> result =
                   runtime.onParentMessage(message, wParam, lParam)) {
        // Answered here; the parent's own procedure does not see it.
        return *result;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

std::optional<LRESULT> Win32WindowRuntime::onParentMessage(UINT message, WPARAM wParam,
                                                           LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        // What the user types is what the next command reads.
        const auto edit = reinterpret_cast<HWND>(lParam);
        // The loop goes on after a match, since several controls may be bound to the same edit.
        for (const auto& [control, window] : controls_) {
            if (window == edit) {
                userTyped(control, windowText(edit));
            }
        }
        // The parent's own procedure still gets EN_CHANGE.
        return std::nullopt;
    }
    if (message == WM_NOTIFY && list_) {
        LRESULT result = 0;
        if (list_->notify(*reinterpret_cast<NMHDR*>(lParam), result)) {
            return result;
        }
    }
    return std::nullopt;
}

void Win32WindowRuntime::watchParent(HWND control) {
    HWND parent = GetParent(control);
    // One subclass per parent however many of its controls are bound; a control with no parent
    // gets none.
    if (parent == nullptr || std::find(watchedParents_.begin(), watchedParents_.end(), parent) !=
                                 watchedParents_.end()) {
        return;
    }
    SetWindowSubclass(parent, &Win32WindowRuntime::parentProc, kParentSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
    watchedParents_.push_back(parent);
}

void Win32WindowRuntime::bindControl(Control control, HWND window) {
    // Binding a control again replaces its window; the mirror starts from what the control shows
    // now.
    controls_[control] = window;
    mirrorControl(control, windowText(window));
    watchParent(window);
}

void Win32WindowRuntime::bindList(HWND list) {
    // The count comes from the header, so the columns must exist before this call.
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    list_ = std::make_unique<ReportList>(
        list, columns,
        [this] {
            // list_ is read when the callback runs; parentProc may have reset it by then.
            if (list_) {
                userSelected(list_->selectedRow());
            }
        },
        [this] {
            if (list_ && listCountHook_) {
                listCountHook_(list_->rows().size());
            }
        });
    watchParent(list);
    mirrorList();
}

HWND Win32WindowRuntime::windowOf(Control control) const {
    const auto found = controls_.find(control);
    return found == controls_.end() ? nullptr : found->second;
}

void Win32WindowRuntime::setModalWindowFactory(ModalWindowId window, ModalWindowFactory factory) {
    factories_[window] = std::move(factory);
}

void Win32WindowRuntime::setModalShownHook(std::function<void(HWND)> hook) {
    shownHook_ = std::move(hook);
}

void Win32WindowRuntime::setListCountHook(std::function<void(int)> hook) {
    listCountHook_ = std::move(hook);
}

void Win32WindowRuntime::setBrowserFailedHook(std::function<void(const Text&)> hook) {
    browserFailedHook_ = std::move(hook);
}

void Win32WindowRuntime::setBrowserOpener(BrowserOpener opener) {
    browserOpener_ = std::move(opener);
}

void Win32WindowRuntime::setMessageFilter(std::function<bool(MSG&)> filter) {
    messageFilter_ = std::move(filter);
}

int Win32WindowRuntime::runMessageLoop() {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW gives 0 for WM_QUIT, whose wParam is the code passed to PostQuitMessage, and
        // -1 on failure.
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        if (got == -1) {
            return -1;
        }
        dispatch(message);
    }
}

void Win32WindowRuntime::dispatch(MSG& message) {
    // A message the filter handled is neither translated nor dispatched.
    if (messageFilter_ && messageFilter_(message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool Win32WindowRuntime::pumpWaiting() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // WM_QUIT was taken off the queue, so it is posted again for the outer loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatch(message);
    }
    return true;
}

void Win32WindowRuntime::handleEvents() {
    // Waits at most 10 ms for any message; MWMO_INPUTAVAILABLE also returns at once for input
    // already seen but still queued.
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    pumpWaiting();
}

void Win32WindowRuntime::processPendingEvents() {
    // On another thread the queue is not this thread's to pump.
    if (onWindowThread()) {
        pumpWaiting();
    }
}

bool Win32WindowRuntime::onWindowThread() const {
    return GetCurrentThreadId() == windowThread_;
}

void Win32WindowRuntime::wakeToApply() {
    // Posted, so the caller returns at once on any thread and the window thread applies when it
    // next takes messages.
    PostMessageW(messageWindow_.get(), wakeMessage_, kApplyNow, 0);
}

void Win32WindowRuntime::wakeToApplyPaced() {
    PostMessageW(messageWindow_.get(), wakeMessage_, kApplyPaced, 0);
}

void Win32WindowRuntime::applyAfter(std::chrono::milliseconds delay) {
    if (!pacerSet_) {
        // A timer already set is left alone, so later calls do not push the apply back; a failed
        // SetTimer leaves pacerSet_ false, so the next call tries again. A delay below
        // USER_TIMER_MINIMUM, 0 ms for one, is raised to it.
        pacerSet_ = SetTimer(messageWindow_.get(), kPaceTimer,
                             static_cast<UINT>(std::max<std::chrono::milliseconds::rep>(
                                 delay.count(), USER_TIMER_MINIMUM)),
                             nullptr) != 0;
    }
}

void Win32WindowRuntime::cancelPacedApply() {
    if (pacerSet_) {
        KillTimer(messageWindow_.get(), kPaceTimer);
        pacerSet_ = false;
    }
}

void Win32WindowRuntime::runOnWindowThreadAndWait(const std::function<void()>& action) {
    // From a worker, SendMessageW blocks until the window thread has run the action; on the window
    // thread it calls messageProc directly.
    SendMessageW(messageWindow_.get(), wakeMessage_, kRunWaited, reinterpret_cast<LPARAM>(&action));
}

Text Win32WindowRuntime::shownText(Control control) {
    HWND window = windowOf(control);
    return window == nullptr ? Text() : windowText(window);
}

void Win32WindowRuntime::showText(Control control, const Text& text) {
    if (HWND window = windowOf(control)) {
        SetWindowTextW(window, toWide(text).c_str());
    }
}

void Win32WindowRuntime::showVisible(Control control, bool visible) {
    if (HWND window = windowOf(control)) {
        // SW_SHOWNA shows the control without activating it.
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
    }
}

void Win32WindowRuntime::showCleared() {
    if (list_) {
        list_->clear();
    }
}

void Win32WindowRuntime::showAppended(std::vector<SharedRow> rows) {
    if (list_) {
        list_->append(std::move(rows));
    }
}

void Win32WindowRuntime::showReplaced(int row, SharedRow cells) {
    if (list_) {
        list_->replace(row, std::move(cells));
    }
}

void Win32WindowRuntime::opened(HWND window, bool messageBox) {
    openModals_.push_back(OpenModal{window, messageBox});
}

void Win32WindowRuntime::closed(HWND window) {
    std::erase_if(openModals_, [&](const OpenModal& open) { return open.window == window; });
}

void Win32WindowRuntime::closeWaitedWindows() {
    // Posted, so each closes from its own modal loop: a message box on its
    // OK button, a dialog of ours as its close box would.
    for (const OpenModal& open : openModals_) {
        PostMessageW(open.window, WM_COMMAND, open.messageBox ? IDOK : IDCANCEL, 0);
    }
}

void Win32WindowRuntime::noteMessageBox() {
    BoxSearch search;
    // Windows already known are listed so the search finds only the box that has just opened.
    for (const OpenModal& open : openModals_) {
        search.known.push_back(open.window);
    }
    EnumThreadWindows(windowThread_, &findNewDialog, reinterpret_cast<LPARAM>(&search));
    // A box shows once its loop has nothing else to do; until then the
    // timer comes back.
    if (search.found == nullptr || !IsWindowVisible(search.found)) {
        return;
    }
    // Found once: the timer stops and the box is recorded as a message box, so
    // closeWaitedWindows() answers it with IDOK.
    KillTimer(messageWindow_.get(), kMessageBoxTimer);
    opened(search.found, true);
    if (shownHook_) {
        shownHook_(search.found);
    }
}

void Win32WindowRuntime::runModalWindow(ModalWindowId window) {
    runAfterWrites([&] {
        const auto found = factories_.find(window);
        // An id with no factory runs nothing.
        if (found == factories_.end()) {
            return;
        }
        std::unique_ptr<ModalDialog> dialog = found->second();
        // No dialog runs once closing has begun, nor when the factory gave none.
        if (!dialog || closing()) {
            return;
        }
        runModalDialog(
            *dialog,
            [this](HWND opened) {
                // Recorded as a dialog, so closeWaitedWindows() sends it IDCANCEL.
                this->opened(opened, false);
                // Answered once the dialog's own loop runs.
                PostMessageW(messageWindow_.get(), wakeMessage_, kModalShown,
                             reinterpret_cast<LPARAM>(opened));
            },
            [this](HWND closing) { closed(closing); });
    });
}

void Win32WindowRuntime::doShowMessageBox(const Text& text, const Text& caption) {
    runAfterWrites([&] {
        // The box's own loop runs the timer, which finds the box once it
        // shows. A timer, not a posted message: a box shows only when its
        // loop finds no message waiting.
        SetTimer(messageWindow_.get(), kMessageBoxTimer, kMessageBoxLookEvery, nullptr);
        // MB_TASKMODAL with no owner disables the thread's top-level windows while the box is
        // open; the call returns only once it has closed.
        MessageBoxW(nullptr, toWide(text).c_str(), toWide(caption).c_str(), MB_OK | MB_TASKMODAL);
        // Killed here too, for a box that closed before the timer found it.
        KillTimer(messageWindow_.get(), kMessageBoxTimer);
        // Message boxes get no closed() call, so the entries whose window is gone are dropped
        // here.
        std::erase_if(openModals_, [](const OpenModal& open) { return !IsWindow(open.window); });
    });
}

void Win32WindowRuntime::setClipboardText(const Text& text) {
    runAfterWrites([&] {
        const std::wstring wide = toWide(text);
        // Counts the terminator: "abc" takes (3 + 1) * 2 = 8 bytes.
        const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
        // The clipboard takes memory only when it was allocated movable.
        UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
        if (!memory) {
            return;
        }
        std::memcpy(GlobalLock(memory.get()), wide.c_str(), bytes);
        GlobalUnlock(memory.get());
        // Another program may hold the clipboard for a moment.
        bool open = false;
        // Up to 20 tries 10 ms apart, about 200 ms; if all fail, `memory` frees the block on
        // return.
        for (int attempt = 0; attempt < 20 && !open; ++attempt) {
            open = OpenClipboard(messageWindow_.get()) != 0;
            if (!open) {
                Sleep(10);
            }
        }
        if (!open) {
            return;
        }
        EmptyClipboard();
        // On failure `memory` still owns the block and frees it.
        if (SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr) {
            // The clipboard owns it now.
            (void)memory.release();
        }
        CloseClipboard();
    });
}

void Win32WindowRuntime::doOpenInBrowser(const Text& address) {
    // The address is captured by copy, since the action runs after this call has returned.
    post([this, address] {
        const std::wstring wide = toWide(address);
        if (!isWideWebAddress(wide)) {
            return;
        }
        // A set opener takes the place of the shell.
        const bool opened = browserOpener_ ? browserOpener_(wide) : openWithShell(wide);
        if (!opened && browserFailedHook_) {
            browserFailedHook_(address);
        }
    });
}

}  // namespace quorrin
