#pragma once

#include <functional>
#include <map>

#include "app/command_dispatcher.h"
#include "app/program_state.h"
#include "app/windows/win32/main_window.h"
#include "platform/text/text.h"
#include "platform/window/win32/win32_window_runtime.h"

namespace quorrin {

// The part of programStart after the toolkit is up: shows the main window
// with these commands, runs the message loop until the window closes, then
// stops the commands and waits for every worker. `shown` runs once the
// window is on screen.
void runClient(Win32WindowRuntime& runtime, ProgramState& state, const Text& siteBase,
               const std::map<Control, Command>& commands,
               const std::function<void(MainWindow&)>& shown = {});

}  // namespace quorrin
