#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/window/win32/controls.h"

namespace quorrin {

// A second window loaded as a modal dialog. It is made from a template in
// memory, without resources: its controls are made in created(), at pixel
// places, like the main window's.
class ModalDialog {
  public:
    ModalDialog() = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;
    virtual ~ModalDialog() = default;

    [[nodiscard]] virtual std::wstring caption() const = 0;
    // Where it opens on the screen and the size of its client area.
    [[nodiscard]] virtual ControlPlace place() const = 0;
    // The "created" event: the window exists, the user cannot act yet.
    virtual void created(HWND dialog) = 0;
    // A control's command (a button clicked).
    virtual void command(HWND dialog, int id, int code) = 0;
};

// Runs the dialog with no owner window, the calling thread's other windows
// disabled while it is open (it is modal to the whole program), and returns
// once it has closed. `opened` runs with its window once it has been created;
// `closing` when it goes. A WM_COMMAND of IDCANCEL (Esc, the close box)
// closes it.
void runModalDialog(ModalDialog& dialog, const std::function<void(HWND)>& opened,
                    const std::function<void(HWND)>& closing);

}  // namespace quorrin
