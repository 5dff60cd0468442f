#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <variant>
#include <vector>

#include "platform/window/list_row.h"
#include "platform/window/window_runtime.h"
#include "platform/window/worker_group.h"

namespace quorrin {

// The part of a window runtime that does not depend on the toolkit: how a
// worker's calls reach the window thread without waiting for it.
//
// A worker never waits for the window thread to write: texts, visibility,
// rows, cells and clearing go into one queue in the order they were made
// and the window thread applies them soon after, rows in batches. What the
// commands read (a control's text, the selected row, a cell) is answered
// from a mirror kept on the worker's side: the worker's own writes go into
// it at once, and the window thread puts the user's typing and selection
// into it as they happen. Only modal windows, message boxes and the
// clipboard wait for the window thread, which first applies every write
// queued before them (runAfterWrites). Calls made on the window thread
// itself apply at once.
//
// The window thread applies the queue for at most kApplyBudget at a time
// and then lets other events in, so a worker that writes faster than the
// list can take it never freezes the window.
//
// Closing: once beginClosing() has run, calls from workers return at once
// with harmless answers (empty text, row -1), queued writes are dropped and
// nothing waits for the window thread any more, so no worker stays blocked
// on it. The window thread then waits for the workers in waitForWorkers(),
// which keeps handling events, so a call a worker made just before closing
// is still answered rather than deadlocking.
//
// A toolkit derives from it and says how to reach its window thread and how
// each write shows; its destructor must begin closing and wait for the
// workers, since they call into it.
class QueuedWindowRuntime : public WindowRuntime {
  public:
    static constexpr std::chrono::milliseconds kApplyBudget{4};
    static constexpr std::size_t kRowChunk = 512;
    // Rows and other posted work from a worker reach the window at most
    // once a frame, since each time the window takes some it repaints; a
    // status text, a visibility change or a cleared list goes at once, with
    // everything queued before it.
    static constexpr std::chrono::milliseconds kFrame{16};

    // Runs `action` on the window thread in order with the writes queued
    // before it, without waiting; nothing runs once closing has begun.
    void post(std::function<void()> action);

    // Window thread only.
    void beginClosing();
    [[nodiscard]] bool closing() const { return closing_.load(); }
    // Window thread only: handles events until every worker has ended or the
    // timeout has passed; answers whether all have ended.
    bool waitForWorkers(std::chrono::milliseconds timeout = std::chrono::hours(24));
    [[nodiscard]] int runningWorkers() const { return workers_.running(); }
    // Window thread only: applies every queued write now.
    void applyQueued();

    [[nodiscard]] Text controlText(Control control) final;
    void setControlText(Control control, const Text& text) final;
    void setControlVisible(Control control, bool visible) final;
    void deleteAllRows() final;
    [[nodiscard]] int insertRow() final;
    void setCellText(int row, int column, const Text& text) final;
    [[nodiscard]] Text cellText(int row, int column) final;
    [[nodiscard]] int selectedRow() final;
    void startWorker(std::function<void()> routine) final;

  protected:
    QueuedWindowRuntime() = default;

    // What the toolkit gives.
    [[nodiscard]] virtual bool onWindowThread() const = 0;
    // Window thread: the control's text as the window shows it now.
    [[nodiscard]] virtual Text shownText(Control control) = 0;
    // Window thread: how each kind of write shows. Rows come in the order
    // they were inserted, a chunk at a time.
    virtual void showText(Control control, const Text& text) = 0;
    virtual void showVisible(Control control, bool visible) = 0;
    virtual void showCleared() = 0;
    virtual void showAppended(std::vector<SharedRow> rows) = 0;
    virtual void showReplaced(int row, SharedRow cells) = 0;
    // Any thread, with the queue locked: have the window thread call
    // applyQueued(kApplyBudget) soon, or applyPaced() soon. Must not wait.
    virtual void wakeToApply() = 0;
    virtual void wakeToApplyPaced() = 0;
    // Window thread: call applyQueued(kApplyBudget) after `delay`, unless a
    // call is already set to come; cancelPacedApply() withdraws it.
    virtual void applyAfter(std::chrono::milliseconds delay) = 0;
    virtual void cancelPacedApply() = 0;
    // Worker thread: runs `action` on the window thread and returns once it
    // has run. The window thread must keep taking such calls while it waits
    // for workers.
    virtual void runOnWindowThreadAndWait(const std::function<void()>& action) = 0;
    // Window thread: handle the events waiting now, waiting a little for
    // some if there are none.
    virtual void handleEvents() = 0;
    // Window thread, once closing has begun: close what a worker waits on.
    virtual void closeWaitedWindows() {}

    // Window thread, while binding: the control carries a text, shown now as
    // `text`. A text written to an unbound control is not kept.
    void mirrorControl(Control control, const Text& text);
    // Window thread, while binding: the list is there; it starts empty.
    void mirrorList();
    // Window thread: what the user typed into a bound control.
    void userTyped(Control control, const Text& text);
    // Window thread: the row the user selected, counted in the order the
    // rows were inserted; -1 for none.
    void userSelected(int row);

    // Window thread: applies queued writes for at most `budget`.
    void applyQueued(std::chrono::steady_clock::duration budget);
    // Window thread: applies the queue once a frame has passed since the
    // last time, or sets that up.
    void applyPaced();
    // Runs `action` on the window thread after every queued write and waits
    // for it; skips it once closing has begun. For modal windows, message
    // boxes and the clipboard.
    void runAfterWrites(const std::function<void()>& action);

    // Joins workers that ended; the toolkit's destructor calls it last.
    void joinWorkers() { workers_.joinAll(); }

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
        std::map<Control, Text> texts;  // bound controls only
        std::vector<SharedRow> rows;
        int selected = -1;
        bool listBound = false;
        // Counts the clears a worker made; the window thread's selection
        // only counts once the list it was made in is the mirror's.
        std::uint64_t clears = 0;
    };

    // Queues a write (mutex_ held by the caller through `lock`) and makes
    // sure the window thread will apply it.
    void queue(std::unique_lock<std::mutex>& lock, Write write);
    void apply(const Write& write, std::vector<SharedRow>& appended);
    // Window thread: hands gathered rows to the list and empties `rows`.
    void appendToList(std::vector<SharedRow>& rows);
    // Makes sure the window thread will apply the queue soon (mutex_ held).
    void postApply();

    std::atomic<bool> closing_{false};
    std::uint64_t clearsApplied_ = 0;                  // window thread
    std::chrono::steady_clock::time_point lastApply_;  // window thread

    mutable std::mutex mutex_;
    Mirror mirror_;
    std::vector<Write> queued_;
    bool applyPosted_ = false;  // an apply is on its way to the window thread
    bool pacedPosted_ = false;  // a paced apply is on its way or set to come

    WorkerGroup workers_;
};

}  // namespace quorrin
