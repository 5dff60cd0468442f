/*
 * Builds the Win32 client around one dispatcher: it registers the commands, installs the link
 * window factory, creates the main window, wires the dispatcher's line changes through the
 * feedback to the window's status bar, and routes messages through the window's filter. Teardown
 * stops and waits for the workers first, then removes the hooks.
 */
#include "app/windows/win32/client_windows.h"

#include <utility>

#include "app/windows/win32/link_window.h"
#include "platform/window/win32/controls.h"

namespace quorrin {

ClientWindows::ClientWindows(Win32WindowRuntime& runtime, ProgramState& state, Text siteBase,
                             const std::map<Control, Command>& commands)
    : runtime_(runtime),
      font_(makeWindowFont()),
      feedback_(runtime),
      dispatcher_(runtime, state, siteBase, feedback_) {
    for (const auto& [button, command] : commands) {
        dispatcher_.registerCommand(button, command);
    }
    // The factory holds a raw pointer to the font owned here, and the destructor removes the
    // factory before the font goes.
    runtime_.setModalWindowFactory(ModalWindowId::linkWindow,
                                   [&runtime, &state, font = font_.get()] {
                                       return std::make_unique<LinkWindow>(runtime, state, font);
                                   });
    window_ = std::make_unique<MainWindow>(runtime_, dispatcher_, siteBase, font_.get());
    feedback_.attach(window_->statusBar());
    dispatcher_.setLineObserver(
        [this](CommandDispatcher::Line line) { feedback_.lineChanged(line); });
    runtime_.setMessageFilter([this](MSG& message) { return window_->filterMessage(message); });
}

ClientWindows::~ClientWindows() {
    shutDown();
    // The filter and the factory refer to this object, so they are cleared before its members are
    // destroyed.
    runtime_.setMessageFilter({});
    runtime_.setModalWindowFactory(ModalWindowId::linkWindow, {});
}

void ClientWindows::shutDown() {
    // The window answers harmlessly before any command sees the stop, so a
    // command ending on it reads nothing of a window that is going away.
    runtime_.beginClosing();
    dispatcher_.requestStop();
    runtime_.waitForWorkers();
}

}  // namespace quorrin
