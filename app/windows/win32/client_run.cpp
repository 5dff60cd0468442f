#include "app/windows/win32/client_run.h"

#include "app/windows/win32/client_windows.h"

namespace quorrin {

void runClient(Win32WindowRuntime& runtime, ProgramState& state, const Text& siteBase,
               const std::map<Control, Command>& commands,
               const std::function<void(MainWindow&)>& shown) {
    ClientWindows windows(runtime, state, siteBase, commands);
    windows.mainWindow().setClosedHandler([] { PostQuitMessage(0); });
    windows.mainWindow().show();
    if (shown) {
        shown(windows.mainWindow());
    }
    runtime.runMessageLoop();
    // Leaving shuts the windows down: stop, close, wait for the workers.
}

}  // namespace quorrin
