#pragma once

#include <array>
#include <map>
#include <vector>

#include "app/program_state.h"
#include "app/terminal/console_report.h"
#include "platform/text/text.h"
#include "platform/window/window_runtime.h"
#include "platform/window/worker_group.h"

namespace quorrin::terminal {

// A listed row: its cells (title, sharer, share time) and the result page
// it came from.
struct ListedRow {
    std::array<Text, kResultColumns> cells;
    int page = 0;
    friend bool operator==(const ListedRow&, const ListedRow&) = default;
};

// What the link window or the "该分享已失效" message box would have shown.
struct ShareOutcome {
    Text title;
    int page = 0;
    Text address;
    bool valid = false;
    friend bool operator==(const ShareOutcome&, const ShareOutcome&) = default;
};

// The window runtime of a terminal, with no window at all: it keeps the
// controls' texts and the result list in memory, reports each new status
// text, and answers the link window and the message box at once, keeping
// what they showed. The program runs its commands one after the other on
// one thread, so it needs no lock.
class ConsoleWindowRuntime final : public WindowRuntime {
  public:
    // The link window shows the state's linkText, as the client's does.
    ConsoleWindowRuntime(const ProgramState& state, ConsoleReport& report);
    ~ConsoleWindowRuntime() override;

    // Rows inserted from now on came from this result page.
    void setCurrentPage(int page) { currentPage_ = page; }
    // Selects the first listed row whose title is `title`; answers whether
    // there is one.
    bool selectTitle(const Text& title);

    [[nodiscard]] const std::vector<ListedRow>& rows() const { return rows_; }
    [[nodiscard]] const std::vector<ShareOutcome>& shares() const { return shares_; }

    [[nodiscard]] Text controlText(Control control) override;
    void setControlText(Control control, const Text& text) override;
    void setControlVisible(Control control, bool visible) override;
    void deleteAllRows() override;
    [[nodiscard]] int insertRow() override;
    void setCellText(int row, int column, const Text& text) override;
    [[nodiscard]] Text cellText(int row, int column) override;
    [[nodiscard]] int selectedRow() override;
    void runModalWindow(ModalWindowId window) override;
    void setClipboardText(const Text& text) override;
    void startWorker(std::function<void()> routine) override;
    void processPendingEvents() override;

  protected:
    void doShowMessageBox(const Text& text, const Text& caption) override;
    void doOpenInBrowser(const Text& address) override;

  private:
    [[nodiscard]] bool hasCell(int row, int column) const;

    const ProgramState& state_;
    ConsoleReport& report_;
    std::map<Control, Text> texts_;
    std::vector<ListedRow> rows_;
    int selection_ = -1;
    int currentPage_ = 0;
    std::vector<ShareOutcome> shares_;
    WorkerGroup workers_;  // last member: joined first, while the rest still exists
};

}  // namespace quorrin::terminal
