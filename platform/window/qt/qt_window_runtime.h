#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "platform/window/pending_events.h"
#include "platform/window/qt/result_list_model.h"
#include "platform/window/window_runtime.h"
#include "platform/window/worker_group.h"

namespace quorrin {

// The window runtime on Qt Widgets. Create it on the window thread once the
// QApplication exists.
//
// A worker never waits for the window thread to write: texts, visibility,
// rows, cells and clearing go into one queue in the order they were made
// and the window thread applies them soon after, rows in batches. What the
// commands read (a control's text, the selected row, a cell) is answered
// from a mirror the runtime keeps on the worker's side: the worker's own
// writes go into it at once, and the window thread puts the user's typing
// and selection into it as they happen. Only modal windows, message boxes
// and the clipboard wait for the window thread, which first applies every
// write queued before them. Calls made on the window thread itself apply at
// once.
//
// The window thread applies the queue for at most kApplyBudget at a time
// and then lets other events in, so a worker that writes faster than the
// list can take it never freezes the window.
//
// Closing: once beginClosing() has run, calls from workers return at once
// with harmless answers (empty text, row -1), queued writes are dropped, no modal window or
// message box opens and the open ones are closed, so no worker stays blocked
// on the window thread. The window thread then waits for the workers in
// waitForWorkers(), which keeps handling events, so a call a worker posted
// just before closing is still answered rather than deadlocking.
class QtWindowRuntime final : public WindowRuntime {
  public:
    using ModalWindowFactory = std::function<std::unique_ptr<QDialog>()>;

    static constexpr std::chrono::milliseconds kApplyBudget{4};
    static constexpr std::size_t kRowChunk = 512;
    // Rows and status-bar updates from a worker reach the window at most
    // once a frame, since each time the window takes some it repaints;
    // a status text, a visibility change or a cleared list goes at once,
    // with everything queued before it.
    static constexpr std::chrono::milliseconds kFrame{16};

    QtWindowRuntime();
    // Begins closing and waits for every worker.
    ~QtWindowRuntime() override;

    // The widgets behind the control identities: QLineEdit, QLabel or a
    // button for texts, any widget for visibility. Unbound controls read as
    // empty and ignore writes. Window thread only, before workers start.
    void bindControl(Control control, QWidget* widget);
    // Gives the view the list's rows, sortable by clicking a column header;
    // the view keeps the models as its children.
    void bindList(QTableView* view, const QStringList& headers);
    [[nodiscard]] ResultListModel* listModel() const { return model_.data(); }
    // Builds a fresh second window each time a command loads it.
    void setModalWindowFactory(ModalWindowId window, ModalWindowFactory factory);

    // Runs on the window thread each time a modal window or message box has
    // opened, with that window; tests answer it from here.
    void setModalShownHook(std::function<void(QDialog*)> hook);

    // Runs on the window thread when the desktop could not open an address
    // in the browser, with that address.
    void setBrowserFailedHook(std::function<void(const QString&)> hook);

    // Runs `action` on the window thread in order with the writes queued
    // before it, without waiting; nothing runs once closing has begun.
    void post(std::function<void()> action);

    // Window thread only.
    void beginClosing();
    // Window thread only: handles events until every worker has ended or the
    // timeout has passed; answers whether all have ended.
    bool waitForWorkers(std::chrono::milliseconds timeout = std::chrono::hours(24));
    [[nodiscard]] int runningWorkers() const { return workers_.running(); }
    // Window thread only: applies every queued write now.
    void applyQueued();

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
    struct SetText {
        Control control;
        Text text;
    };
    struct SetVisible {
        Control control;
        bool visible;
    };
    struct ClearRows {};
    struct AppendRow {
        SharedRow row;
    };
    struct ReplaceRow {
        int row;
        SharedRow cells;
    };
    struct Run {
        std::function<void()> action;
    };
    using Write = std::variant<SetText, SetVisible, ClearRows, AppendRow, ReplaceRow, Run>;

    // What the commands read, kept current for them. Guarded by mutex_.
    struct Mirror {
        std::map<Control, Text> texts;
        std::vector<SharedRow> rows;
        int selected = -1;
        // Counts the clears a worker made; the window thread's selection
        // only counts once the list it was made in is the mirror's.
        std::uint64_t clears = 0;
    };

    [[nodiscard]] bool onWindowThreadNow() const;
    // The widget bound to `control`, or none.
    [[nodiscard]] QWidget* widgetOf(Control control) const;
    // Queues a write (mutex_ held by the caller through `lock`) and makes
    // sure the window thread will apply it.
    void queue(std::unique_lock<std::mutex>& lock, Write write);
    // Window thread: applies queued writes, for at most `budget`.
    void applyQueued(std::chrono::steady_clock::duration budget);
    void apply(const Write& write, std::vector<SharedRow>& appended);
    // Window thread: hands gathered rows to the list and empties `rows`.
    void appendToList(std::vector<SharedRow>& rows);
    // Makes sure the window thread will apply the queue soon (mutex_ held).
    void postApply();
    // Window thread: applies the queue once a frame has passed since the
    // last time.
    void applyPaced();
    // Runs `action` on the window thread after every queued write and waits
    // for it; skips it once closing has begun.
    void onWindowThreadAfterWrites(const std::function<void()>& action);
    void execModal(QDialog& dialog);
    // Window thread: the view's selection changed.
    void selectionChanged();

    std::unique_ptr<QObject> context_;  // lives on the window thread; target of posted calls
    std::atomic<bool> closing_{false};
    std::map<Control, QPointer<QWidget>> controls_;
    QPointer<QTableView> view_;
    QPointer<ResultListModel> model_;
    std::uint64_t clearsApplied_ = 0;  // window thread

    mutable std::mutex mutex_;
    Mirror mirror_;
    std::vector<Write> queued_;
    bool applyPosted_ = false;  // an apply is on its way to the window thread
    bool pacedPosted_ = false;  // a paced apply is on its way or waiting in pacer_
    QTimer pacer_;              // window thread
    std::chrono::steady_clock::time_point lastApply_;  // window thread

    std::map<ModalWindowId, ModalWindowFactory> factories_;
    std::vector<QPointer<QDialog>> openModals_;
    std::function<void(QDialog*)> shownHook_;
    std::function<void(const QString&)> browserFailedHook_;
    PendingEventsHandler previousHandler_ = nullptr;
    WorkerGroup workers_;
};

}  // namespace quorrin
