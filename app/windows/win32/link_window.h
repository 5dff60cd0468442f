#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "app/program_state.h"
#include "platform/window/win32/modal_dialog.h"
#include "platform/window/window_runtime.h"

namespace quorrin {

// The small window that shows the resolved download address (linkText):
// "复制链接" copies what the box holds now, "打开链接" opens linkText itself,
// whatever the user typed into the box. No caption.
class LinkWindow final : public ModalDialog {
  public:
    LinkWindow(WindowRuntime& runtime, const ProgramState& state, HFONT font);

    // A control of an open link window by its name (编辑框1, 按钮1, 按钮2);
    // null for another name.
    [[nodiscard]] static HWND control(HWND dialog, std::string_view name);

    [[nodiscard]] std::wstring caption() const override { return {}; }
    [[nodiscard]] ControlPlace place() const override;
    void created(HWND dialog) override;
    void command(HWND dialog, int id, int code) override;

  private:
    WindowRuntime& runtime_;
    const ProgramState& state_;
    HFONT font_;
};

}  // namespace quorrin
