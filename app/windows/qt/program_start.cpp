#include "app/windows/program_start.h"

#include <QApplication>

#include "app/program_state.h"
#include "app/site_grammar.h"
#include "app/windows/client_commands.h"
#include "app/windows/qt/client_run.h"
#include "app/windows/qt/client_windows.h"
#include "app/windows/qt/translations.h"
#include "app/windows/release_at_exit.h"
#include "platform/net/curl/curl_global.h"
#include "platform/window/qt/qt_window_runtime.h"

namespace quorrin {

int programStart(int& argc, char** argv) {
    // libcurl's process-wide set-up, before any worker can start a fetch.
    ensureCurlInitialised();
    // The window runtime initialises itself.
    QApplication app(argc, argv);
    installQtTranslations(app);
    QtWindowRuntime runtime;

    // The result arrays start empty with the state.
    ProgramState state;

    const ReleaseAtExit release(state);

    runClient(runtime, state, site::siteBase(), clientCommands());
    return 0;
}

void runClient(QtWindowRuntime& runtime, ProgramState& state, const Text& siteBase,
               const std::map<Control, Command>& commands,
               const std::function<void(MainWindow&)>& shown) {
    ClientWindows windows(runtime, state, siteBase, commands);
    windows.mainWindow().show();
    if (shown) {
        shown(windows.mainWindow());
    }
    QApplication::exec();
    // Leaving shuts the windows down: stop, close, wait for the workers.
}

}  // namespace quorrin
