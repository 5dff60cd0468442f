#include "app/windows/program_start.h"

#include <windows.h>

#include <commctrl.h>

#include "app/program_state.h"
#include "app/site_grammar.h"
#include "app/windows/client_commands.h"
#include "app/windows/release_at_exit.h"
#include "app/windows/win32/client_run.h"
#include "platform/com/com_apartment.h"
#include "platform/window/win32/win32_window_runtime.h"

namespace quorrin {

int programStart(int& /*argc*/, char** /*argv*/) {
    // The window runtime initialises itself: the common controls the windows
    // are made of, an apartment for the shell that opens the browser, and
    // the runtime on this thread, which becomes the window thread.
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                     ICC_BAR_CLASSES | ICC_TAB_CLASSES;
    InitCommonControlsEx(&controls);
    const ComApartment apartment;
    Win32WindowRuntime runtime;

    // The result arrays start empty with the state.
    ProgramState state;

    const ReleaseAtExit release(state);

    runClient(runtime, state, site::siteBase(), clientCommands());
    return 0;
}

}  // namespace quorrin
