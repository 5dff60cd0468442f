#include "app/windows/qt/client_windows.h"

#include <utility>

#include "app/windows/qt/link_window.h"

namespace quorrin {

ClientWindows::ClientWindows(QtWindowRuntime& runtime, ProgramState& state, Text siteBase,
                             const std::map<Control, Command>& commands)
    : runtime_(runtime), feedback_(runtime), dispatcher_(runtime, state, siteBase, feedback_) {
    for (const auto& [button, command] : commands) {
        dispatcher_.registerCommand(button, command);
    }
    runtime_.setModalWindowFactory(ModalWindowId::linkWindow, [&runtime, &state] {
        return std::make_unique<LinkWindow>(runtime, state);
    });
    window_ = std::make_unique<MainWindow>(runtime_, dispatcher_, siteBase);
    feedback_.attach(window_->statusPanel());
    dispatcher_.setLineObserver(
        [this](CommandDispatcher::Line line) { feedback_.lineChanged(line); });
}

ClientWindows::~ClientWindows() {
    shutDown();
}

void ClientWindows::shutDown() {
    // The window answers harmlessly before any command sees the stop, so a
    // command ending on it reads nothing of a window that is going away.
    runtime_.beginClosing();
    dispatcher_.requestStop();
    runtime_.waitForWorkers();
}

}  // namespace quorrin
