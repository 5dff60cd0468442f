/*
 * Shows a ModalDialog as a system dialog built from an in-memory template with no controls.
 * runModalDialog() disables every visible, enabled window of the calling thread, notes them in a
 * DialogRun, and passes that run to DialogBoxIndirectParamW. dialogProc() stores it in DWLP_USER
 * on WM_INITDIALOG, and start() sizes the window, sets its caption and hands it to the dialog and
 * the opened callback. Cancel re-enables the noted windows before EndDialog, other commands go to
 * the dialog's command(), and WM_DESTROY calls the closing callback.
 */
#include "platform/window/win32/modal_dialog.h"

#include <array>
#include <cstring>
#include <vector>

namespace quorrin {
namespace {

// The template is copied byte for byte after this size, so the packed 18 bytes are what the word
// array must start with.
static_assert(sizeof(DLGTEMPLATE) == 18, "the dialog template is packed to 2 bytes");

struct DialogRun {
    ModalDialog& dialog;
    const std::function<void(HWND)>& opened;
    const std::function<void(HWND)>& closing;
    std::vector<HWND> disabled;  // the thread's windows it disabled

    void enableOthers() {
        for (HWND window : disabled) {
            // A noted window may have been destroyed while the dialog ran.
            if (IsWindow(window)) {
                EnableWindow(window, TRUE);
            }
        }
        disabled.clear();
    }
};

BOOL CALLBACK disableWindow(HWND window, LPARAM context) {
    auto& run = *reinterpret_cast<DialogRun*>(context);
    // Only windows this run disables are noted, so windows disabled already stay disabled
    // afterwards.
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        run.disabled.push_back(window);
    }
    return TRUE;
}

void start(HWND dialog, DialogRun& run) {
    const ControlPlace place = run.dialog.place();
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
    // The dialog's place gives the client area, so the frame is added around it.
    const SIZE outer = outerSize(place.width, place.height, style, exStyle);
    SetWindowPos(dialog, nullptr, place.x, place.y, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(dialog, run.dialog.caption().c_str());
    run.dialog.created(dialog);
    if (run.opened) {
        run.opened(dialog);
    }
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        start(dialog, *reinterpret_cast<DialogRun*>(lParam));
        return TRUE;
    }
    auto* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages arriving before WM_INITDIALOG find no run yet and get the default handling.
    if (run == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                // Enabled again before it goes, so the system hands the
                // activation back to the program's window.
                run->enableOthers();
                EndDialog(dialog, IDCANCEL);
            } else {
                run->dialog.command(dialog, LOWORD(wParam), HIWORD(wParam));
            }
            return TRUE;
        case WM_DESTROY:
            if (run->closing) {
                run->closing(dialog);
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void runModalDialog(ModalDialog& dialog, const std::function<void(HWND)>& opened,
                    const std::function<void(HWND)>& closing) {
    DialogRun run{dialog, opened, closing, {}};
    EnumThreadWindows(GetCurrentThreadId(), &disableWindow, reinterpret_cast<LPARAM>(&run));

    // The template: the frame and no controls, then no menu, the
    // system's dialog class and an empty caption (set in start()).
    DLGTEMPLATE frame{};
    // Visible from the start: it shows once its controls exist, before its
    // loop handles the first message.
    frame.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Twelve words are 24 bytes: the 18-byte frame, then three zero words for no menu, the system
    // class and an empty caption, aligned to a DWORD as the template requires.
    alignas(DWORD) std::array<WORD, 12> words{};
    std::memcpy(words.data(), &frame, sizeof(frame));
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                            reinterpret_cast<const DLGTEMPLATE*>(words.data()), nullptr,
                            &dialogProc, reinterpret_cast<LPARAM>(&run));
    // This also covers a dialog ended other than through Cancel; after Cancel the list is already
    // empty, so nothing is enabled twice.
    run.enableOthers();
}

}  // namespace quorrin
