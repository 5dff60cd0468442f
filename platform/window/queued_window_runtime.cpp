/*
 * Carries a worker's window calls to the window thread. Each write updates the mirror under mutex_
 * and goes onto queued_ through queue(). On the window thread queue() applies it at once;
 * elsewhere it arranges a wake-up, immediately for status writes and at most once a frame for rows
 * and posted work. applyQueued() drains the queue, gathers runs of appended rows into chunks for
 * showAppended() and returns whatever exceeds its time budget to the front of the queue. Reads
 * come from the mirror, and closing_ cuts off queueing, reading and waiting once beginClosing()
 * has run.
 */
#include "platform/window/queued_window_runtime.h"

#include <iterator>
#include <utility>

namespace quorrin {

void QueuedWindowRuntime::mirrorControl(Control control, const Text& text) {
    const std::scoped_lock lock(mutex_);
    mirror_.texts[control] = text;
}

void QueuedWindowRuntime::mirrorList() {
    // Writes queued so far are shown before the mirror starts over empty, so none meant for
    // earlier rows lands after the reset.
    applyQueued();
    const std::scoped_lock lock(mutex_);
    mirror_.rows.clear();
    mirror_.selected = -1;
    mirror_.listBound = true;
}

void QueuedWindowRuntime::userTyped(Control control, const Text& text) {
    const std::scoped_lock lock(mutex_);
    // Only bound controls are kept, so typing into a control that was never mirrored is dropped.
    if (const auto found = mirror_.texts.find(control); found != mirror_.texts.end()) {
        found->second = text;
    }
}

void QueuedWindowRuntime::userSelected(int row) {
    const std::scoped_lock lock(mutex_);
    // A selection made in a list a worker has since cleared names a row of
    // the old list; the clear, once applied, resets it.
    if (clearsApplied_ == mirror_.clears) {
        // With mirror_.clears at 3 and clearsApplied_ at 2, a ClearRows is still queued, so the
        // row is ignored and selected stays at the -1 that deleteAllRows() set.
        mirror_.selected = row;
    }
}

void QueuedWindowRuntime::beginClosing() {
    // closing_ is set before the queue is emptied, so a worker queueing meanwhile sees it and
    // drops its write instead of refilling the queue.
    closing_.store(true);
    {
        const std::scoped_lock lock(mutex_);
        queued_.clear();
    }
    closeWaitedWindows();
}

bool QueuedWindowRuntime::waitForWorkers(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    // Events are handled between waits so a worker blocked in runOnWindowThreadAndWait() is
    // answered and can end; with a zero timeout this returns false at once if any worker still
    // runs.
    while (workers_.running() > 0) {
        if (Clock::now() >= deadline) {
            return false;
        }
        handleEvents();
        (void)workers_.waitFor(std::chrono::milliseconds(5));
    }
    workers_.joinAll();
    return true;
}

void QueuedWindowRuntime::queue(std::unique_lock<std::mutex>& lock, Write write) {
    if (closing_.load()) {
        return;
    }
    queued_.push_back(std::move(write));
    // The lock is released first because applyQueued() takes mutex_ itself, and std::mutex cannot
    // be locked twice by one thread.
    if (onWindowThread()) {
        lock.unlock();
        applyQueued();
        return;
    }
    const Write& last = queued_.back();
    const bool statusChange = std::holds_alternative<SetText>(last) ||
                              std::holds_alternative<SetVisible>(last) ||
                              std::holds_alternative<ClearRows>(last);
    // A paced wake is needed only if no apply of either kind is already on its way, since that
    // apply takes this write too.
    if (statusChange) {
        postApply();
    } else if (!applyPosted_ && !pacedPosted_) {
        pacedPosted_ = true;
        wakeToApplyPaced();
    }
}

void QueuedWindowRuntime::postApply() {
    if (!applyPosted_) {
        applyPosted_ = true;
        wakeToApply();
    }
}

void QueuedWindowRuntime::applyPaced() {
    // With the last apply 5.2 ms ago, 10.8 ms remain of the 16 ms frame and the apply is set for
    // 11 ms from now.
    const auto since = std::chrono::steady_clock::now() - lastApply_;
    if (since >= kFrame) {
        applyQueued(kApplyBudget);
    } else {
        applyAfter(std::chrono::ceil<std::chrono::milliseconds>(kFrame - since));
    }
}

void QueuedWindowRuntime::post(std::function<void()> action) {
    std::unique_lock lock(mutex_);
    queue(lock, Run{std::move(action)});
}

void QueuedWindowRuntime::applyQueued() {
    applyQueued(std::chrono::steady_clock::duration::max());
}

void QueuedWindowRuntime::applyQueued(std::chrono::steady_clock::duration budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<Write> batch;
    {
        const std::scoped_lock lock(mutex_);
        // The whole queue is taken under the lock and applied without it, so workers can keep
        // queueing; clearing both flags makes their next write arrange a new wake.
        batch.swap(queued_);
        applyPosted_ = false;
        pacedPosted_ = false;
    }
    // This pass covers what a pending paced apply would have done, and lastApply_ restarts the
    // frame from now even when closing drops the batch.
    cancelPacedApply();
    lastApply_ = Clock::now();
    if (closing_.load()) {
        return;
    }
    std::vector<SharedRow> appended;
    std::size_t done = 0;
    while (done < batch.size()) {
        apply(batch[done], appended);
        ++done;
        // Rows go to the list a chunk at a time, and the clock is read after
        // each chunk or every few other writes, so neither a long run of
        // rows nor its cost to the view goes much past the budget.
        if (appended.size() >= kRowChunk) {
            appendToList(appended);
        } else if (done % 64 != 0) {
            continue;
        }
        if (Clock::now() - start > budget) {
            break;
        }
    }
    // Rows gathered since the last full chunk are shown even when the budget ran out.
    appendToList(appended);
    if (done == batch.size()) {
        return;
    }
    // The rest goes back ahead of anything queued meanwhile and is applied
    // after the events waiting now.
    const std::scoped_lock lock(mutex_);
    queued_.insert(queued_.begin(),
                   std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(done)),
                   std::make_move_iterator(batch.end()));
    postApply();
}

void QueuedWindowRuntime::appendToList(std::vector<SharedRow>& rows) {
    if (!rows.empty()) {
        showAppended(std::move(rows));
    }
    // A moved-from vector is left in a valid but unspecified state, so it is emptied explicitly
    // before the caller reuses it.
    rows.clear();
}

void QueuedWindowRuntime::apply(const Write& write, std::vector<SharedRow>& appended) {
    if (const auto* row = std::get_if<AppendRow>(&write)) {
        appended.push_back(row->row);
        return;
    }
    // Rows gathered so far go first, so the order of the writes holds.
    appendToList(appended);
    if (const auto* set = std::get_if<SetText>(&write)) {
        showText(set->control, set->text);
    } else if (const auto* show = std::get_if<SetVisible>(&write)) {
        showVisible(show->control, show->visible);
    } else if (std::holds_alternative<ClearRows>(write)) {
        // Matching clearsApplied_ to mirror_.clears is what lets userSelected() accept selections
        // again.
        ++clearsApplied_;
        showCleared();
    } else if (const auto* replace = std::get_if<ReplaceRow>(&write)) {
        showReplaced(replace->row, replace->cells);
    } else if (const auto* run = std::get_if<Run>(&write)) {
        run->action();
    }
}

Text QueuedWindowRuntime::controlText(Control control) {
    if (closing_.load()) {
        return {};
    }
    // On the window thread the queue is applied first and the toolkit asked, so the answer
    // includes queued writes and the user's own edits.
    if (onWindowThread()) {
        applyQueued();
        return shownText(control);
    }
    const std::scoped_lock lock(mutex_);
    const auto found = mirror_.texts.find(control);
    return found == mirror_.texts.end() ? Text() : found->second;
}

void QueuedWindowRuntime::setControlText(Control control, const Text& text) {
    std::unique_lock lock(mutex_);
    // The mirror takes the text at once so the worker reads back its own write before the window
    // shows it.
    if (const auto found = mirror_.texts.find(control); found != mirror_.texts.end()) {
        found->second = text;
    }
    queue(lock, SetText{control, text});
}

void QueuedWindowRuntime::setControlVisible(Control control, bool visible) {
    std::unique_lock lock(mutex_);
    queue(lock, SetVisible{control, visible});
}

void QueuedWindowRuntime::deleteAllRows() {
    std::unique_lock lock(mutex_);
    std::vector<SharedRow>().swap(mirror_.rows);
    mirror_.selected = -1;
    // Counting the clear makes selections from the old list ignored until this ClearRows is
    // applied.
    ++mirror_.clears;
    queue(lock, ClearRows{});
}

int QueuedWindowRuntime::insertRow() {
    std::unique_lock lock(mutex_);
    if (!mirror_.listBound || closing_.load()) {
        return -1;
    }
    // The returned index is the row's place in arrival order; the third row inserted since a clear
    // gets 2.
    auto row = std::make_shared<const ListRow>(kResultColumns);
    mirror_.rows.push_back(row);
    const int index = static_cast<int>(mirror_.rows.size()) - 1;
    queue(lock, AppendRow{std::move(row)});
    return index;
}

void QueuedWindowRuntime::setCellText(int row, int column, const Text& text) {
    std::unique_lock lock(mutex_);
    if (row < 0 || row >= static_cast<int>(mirror_.rows.size()) || column < 0 ||
        column >= kResultColumns) {
        return;
    }
    // Rows are shared and immutable, so a changed row is a new object, and the copy the view holds
    // stays as it was until the write is applied.
    auto cells = std::make_shared<const ListRow>(
        mirror_.rows[static_cast<std::size_t>(row)]->withCell(column, text));
    mirror_.rows[static_cast<std::size_t>(row)] = cells;
    // The cells of a row still on its way to the list travel with it.
    const bool newest = row == static_cast<int>(mirror_.rows.size()) - 1;
    if (newest && !queued_.empty()) {
        // Only the very last queued write is checked; if anything was queued after the row's
        // AppendRow, a ReplaceRow follows instead.
        if (auto* pending = std::get_if<AppendRow>(&queued_.back())) {
            pending->row = std::move(cells);
            return;
        }
    }
    queue(lock, ReplaceRow{row, std::move(cells)});
}

Text QueuedWindowRuntime::cellText(int row, int column) {
    const std::scoped_lock lock(mutex_);
    if (row < 0 || row >= static_cast<int>(mirror_.rows.size())) {
        return {};
    }
    return Text(mirror_.rows[static_cast<std::size_t>(row)]->cell(column));
}

int QueuedWindowRuntime::selectedRow() {
    const std::scoped_lock lock(mutex_);
    return closing_.load() ? -1 : mirror_.selected;
}

void QueuedWindowRuntime::runAfterWrites(const std::function<void()>& action) {
    if (closing_.load()) {
        return;
    }
    // On the window thread it runs directly, since waiting for itself would never return.
    if (onWindowThread()) {
        applyQueued();
        action();
        return;
    }
    // Closing may begin between the check above and the call being handled;
    // the window thread keeps handling events until the workers end, so the
    // call is answered either way.
    runOnWindowThreadAndWait([this, &action] {
        if (!closing_.load()) {
            applyQueued();
            action();
        }
    });
}

void QueuedWindowRuntime::startWorker(std::function<void()> routine) {
    // Once the program is ending nothing new starts.
    if (!closing_.load()) {
        workers_.start(std::move(routine));
    }
}

}  // namespace quorrin
