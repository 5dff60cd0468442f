/*
 * Builds the link window's controls and answers its buttons. created fills a dialog that the
 * ModalDialog base supplies with the address box and two buttons, then puts the program state's
 * linkText into the box. command reacts only to button clicks. control maps layout names to the
 * same ids, so code outside the dialog can find its controls.
 */
#include "app/windows/win32/link_window.h"

#include <commctrl.h>

#include "app/windows/window_layout.h"
#include "platform/window/win32/controls.h"
#include "platform/window/win32/wide_text.h"

namespace quorrin {
namespace {

// 1 and 2 are the dialog keys' IDOK and IDCANCEL.
enum ControlId : int {
    // These ids must match the ones that control() looks up, or a name would find no window.
    kAddressId = 101,
    kCopyId = 102,
    kOpenId = 103,
};

ControlPlace placeOf(const layout::Place& place) {
    return ControlPlace{place.x, place.y, place.width, place.height};
}

}  // namespace

LinkWindow::LinkWindow(WindowRuntime& runtime, const ProgramState& state, HFONT font)
    : runtime_(runtime), state_(state), font_(font) {}

// Static, so it needs no instance: it works on any open link window's handle and answers null for
// an unknown name.
HWND LinkWindow::control(HWND dialog, std::string_view name) {
    if (name == layout::kLinkAddressName) {
        return GetDlgItem(dialog, kAddressId);
    }
    if (name == layout::kCopyName) {
        return GetDlgItem(dialog, kCopyId);
    }
    if (name == layout::kOpenName) {
        return GetDlgItem(dialog, kOpenId);
    }
    return nullptr;
}

ControlPlace LinkWindow::place() const {
    return placeOf(layout::kLinkWindow);
}

void LinkWindow::created(HWND dialog) {
    HWND address = createControl(dialog,
                                 {WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                                  placeOf(layout::kLinkAddress), kAddressId},
                                 font_);
    createControl(dialog,
                  {WC_BUTTONW, wideLiteral(layout::kCopyText), WS_TABSTOP | BS_PUSHBUTTON, 0,
                   placeOf(layout::kCopy), kCopyId},
                  font_);
    createControl(dialog,
                  {WC_BUTTONW, wideLiteral(layout::kOpenText), WS_TABSTOP | BS_PUSHBUTTON, 0,
                   placeOf(layout::kOpen), kOpenId},
                  font_);
    // The "created" event: the controls exist, the user cannot act yet.
    SetWindowTextW(address, toWide(state_.linkText).c_str());
}

void LinkWindow::command(HWND dialog, int id, int code) {
    // Other notifications also arrive here, such as an edit box's change codes, and are dropped.
    if (code != BN_CLICKED) {
        return;
    }
    if (id == kCopyId) {
        // The box is read at click time, so the clipboard gets whatever the box holds then.
        runtime_.setClipboardText(windowText(GetDlgItem(dialog, kAddressId)));
    } else if (id == kOpenId) {
        runtime_.openInBrowser(state_.linkText);
    }
}

}  // namespace quorrin
