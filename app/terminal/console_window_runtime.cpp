#include "app/terminal/console_window_runtime.h"

#include <utility>

#include "app/status_texts.h"

namespace quorrin::terminal {

ConsoleWindowRuntime::ConsoleWindowRuntime(const ProgramState& state, ConsoleReport& report)
    : state_(state), report_(report) {}

ConsoleWindowRuntime::~ConsoleWindowRuntime() = default;

bool ConsoleWindowRuntime::selectTitle(const Text& title) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].cells[0] == title) {
            selection_ = static_cast<int>(i);
            return true;
        }
    }
    selection_ = -1;
    return false;
}

Text ConsoleWindowRuntime::controlText(Control control) {
    const auto found = texts_.find(control);
    return found == texts_.end() ? Text() : found->second;
}

void ConsoleWindowRuntime::setControlText(Control control, const Text& text) {
    Text& current = texts_[control];
    // The search writes its "done" text once per row; a reader needs it once.
    if (control == Control::透明标签1 && text != current) {
        report_.line(text);
    }
    current = text;
}

void ConsoleWindowRuntime::setControlVisible(Control /*control*/, bool /*visible*/) {
    // Every status text is written out as it comes; there is nothing to hide.
}

void ConsoleWindowRuntime::deleteAllRows() {
    rows_.clear();
    selection_ = -1;
}

int ConsoleWindowRuntime::insertRow() {
    rows_.push_back({{}, currentPage_});
    return static_cast<int>(rows_.size()) - 1;
}

bool ConsoleWindowRuntime::hasCell(int row, int column) const {
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() && column >= 0 &&
           column < kResultColumns;
}

void ConsoleWindowRuntime::setCellText(int row, int column, const Text& text) {
    if (!hasCell(row, column)) {
        return;
    }
    rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] = text;
}

Text ConsoleWindowRuntime::cellText(int row, int column) {
    if (!hasCell(row, column)) {
        return {};
    }
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

int ConsoleWindowRuntime::selectedRow() {
    return selection_;
}

void ConsoleWindowRuntime::runModalWindow(ModalWindowId /*window*/) {
    // The only second window is the link window: the address is the answer,
    // and nobody needs to close it.
    shares_.push_back({state_.selectedTitle, currentPage_, state_.linkText, true});
}

void ConsoleWindowRuntime::setClipboardText(const Text& /*text*/) {
    // Only the link window copies, and the terminal prints the address instead.
}

void ConsoleWindowRuntime::startWorker(std::function<void()> routine) {
    workers_.start(std::move(routine));
}

void ConsoleWindowRuntime::processPendingEvents() {}

void ConsoleWindowRuntime::doShowMessageBox(const Text& text, const Text& /*caption*/) {
    if (text == status::shareExpired()) {
        shares_.push_back({state_.selectedTitle, currentPage_, state_.linkText, false});
        return;
    }
    report_.line(text);
}

void ConsoleWindowRuntime::doOpenInBrowser(const Text& /*address*/) {
    // A terminal program opens no browser; it prints the address.
}

}  // namespace quorrin::terminal
