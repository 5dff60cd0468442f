/*
 * Checks how QtWindowRuntime lists rows that a worker thread inserts and fills. insertRow hands
 * back an index at once and cellText reads cells back on the worker, while the QTableView shows
 * them only once the queued writes reach the window thread. That happens before a later status
 * text, through applyQueued, or soon on its own. Each test builds a Client, finds the list by its
 * object name, starts a worker and polls an atomic done flag with waitUntil before asserting on
 * what the worker recorded and what the view shows. The last test repeats this with the view
 * sorted and a row selected.
 */
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QStringList>
#include <QTableView>
#include <atomic>
#include <vector>

#include "platform/text/literal.h"
#include "platform/window/qt/qt_window_runtime.h"
#include "tests/gui/gui_support.h"

// Rows a worker adds reach the list in batches; these tests hold the batches
// to what a worker and the user can tell apart: reads, indexes, and the order
// of rows and status texts.
namespace quorrin::gui {
namespace {

// Called from a worker: the list's own row count, read on the window thread.
int rowCountSeenByWindow(QTableView& list) {
    // It must be called only from a thread other than the list's, since a blocking queued call to
    // the caller's own thread deadlocks; -1 is left only if the lambda never ran.
    int count = -1;
    QMetaObject::invokeMethod(
        &list, [&] { count = listedCount(list); }, Qt::BlockingQueuedConnection);
    return count;
}

TEST(QtWindowRuntimeRows, WorkerRowsAreListedBeforeTheNextStatusTextAndReadBack) {
    Client client({});
    QtWindowRuntime& runtime = client.runtime;
    auto* list = child<QTableView>(client.window(), "超级列表框1");
    // addRow on the test thread puts one row at index 0 before the worker starts, so the worker's
    // rows are expected at 1, 2 and 3 and the view at four rows.
    addRow(runtime, {QStringLiteral("old row")});
    struct {
        std::vector<int> indexes;
        // beyondRows and unwritten start as "x", so an empty Text in the assertions shows that
        // cellText returned empty rather than the field being left as it was.
        Text second, beyondRows = "x", unwritten = "x";
        int listedAfterStatus = -1;
    } seen;
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        for (const char* title : {"title 1", "title 2", "title 3"}) {
            const int row = runtime.insertRow();
            seen.indexes.push_back(row);
            runtime.setCellText(row, 0, Text(title));
            // Column 1 is never written, so every worker row shows it as an empty QString.
            runtime.setCellText(row, 2, Text("2016-09-30"));
        }
        // The count is read right after the status text to hold the ordering rule: every row
        // queued before setControlText must already be in the view, giving 4.
        runtime.setControlText(Control::透明标签1, literalText("加载完成"));
        seen.listedAfterStatus = rowCountSeenByWindow(*list);
        // Index 2 is the worker's second insert, read back on the worker without waiting for the
        // view.
        seen.second = runtime.cellText(2, 0);
        // Row 4 is one past the last of the four rows, so cellText gives an empty Text.
        seen.beyondRows = runtime.cellText(4, 0);
        // Row 3 exists, but its column 1 was never set, so it also reads as empty.
        seen.unwritten = runtime.cellText(3, 1);
        done = true;
    });
    // The plain fields in seen are read only after done is true; the atomic store and load order
    // the worker's writes before the read.
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));

    EXPECT_EQ(seen.indexes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen.second, Text("title 2"));
    EXPECT_EQ(seen.beyondRows, Text());
    EXPECT_EQ(seen.unwritten, Text());
    EXPECT_EQ(seen.listedAfterStatus, 4);
    const QString time = QStringLiteral("2016-09-30");
    EXPECT_EQ(listedRows(*list),
              (std::vector<QStringList>{{QStringLiteral("old row"), QString(), QString()},
                                        {QStringLiteral("title 1"), QString(), time},
                                        {QStringLiteral("title 2"), QString(), time},
                                        {QStringLiteral("title 3"), QString(), time}}));
}

TEST(QtWindowRuntimeRows, DeletingAllRowsDropsRowsNotYetListed) {
    Client client({});
    QtWindowRuntime& runtime = client.runtime;
    auto* list = child<QTableView>(client.window(), "超级列表框1");
    int keptIndex = -2;
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        runtime.setCellText(runtime.insertRow(), 0, Text("gone"));
        // deleteAllRows drops the row queued just above before it is listed, so "gone" never shows
        // and the next insert starts again at index 0.
        runtime.deleteAllRows();
        keptIndex = runtime.insertRow();
        runtime.setCellText(keptIndex, 1, Text("kept"));
        runtime.setControlText(Control::透明标签1, literalText("加载完成"));
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    // applyQueued on the window thread flushes whatever the worker still had queued, so the view
    // holds the worker's final state before the checks.
    runtime.applyQueued();

    EXPECT_EQ(keptIndex, 0);
    EXPECT_EQ(listedRows(*list),
              (std::vector<QStringList>{{QString(), QStringLiteral("kept"), QString()}}));
}

TEST(QtWindowRuntimeRows, RowsOfAWorkerThatCallsNothingMoreAreListedSoon) {
    Client client({});
    QtWindowRuntime& runtime = client.runtime;
    auto* list = child<QTableView>(client.window(), "超级列表框1");
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        for (const char* title : {"first", "second"}) {
            runtime.setCellText(runtime.insertRow(), 0, Text(title));
        }
        done = true;
    });
    // This worker sets no status text, so nothing forces a flush; the wait on the listed count
    // shows that the rows still arrive on their own.
    ASSERT_TRUE(waitUntil([&] { return done.load() && listedCount(*list) == 2; }));

    EXPECT_EQ(listedRows(*list),
              (std::vector<QStringList>{{QStringLiteral("first"), QString(), QString()},
                                        {QStringLiteral("second"), QString(), QString()}}));
}

TEST(QtWindowRuntimeRows, RowsAddedOnTheWindowThreadAreListedAtOnce) {
    Client client({});
    QtWindowRuntime& runtime = client.runtime;
    auto* list = child<QTableView>(client.window(), "超级列表框1");

    // On the window thread, insertRow and setCellText reach the view directly, so no wait or
    // applyQueued comes before the checks.
    const int row = runtime.insertRow();
    runtime.setCellText(row, 1, Text("sharer"));

    EXPECT_EQ(row, 0);
    EXPECT_EQ(listedRows(*list),
              (std::vector<QStringList>{{QString(), QStringLiteral("sharer"), QString()}}));
}

// A sorted list takes new rows into their places, keeps the selection on
// the row the user chose, and the commands still count rows in the order
// they came.
TEST(QtWindowRuntimeRows, ASortedListMergesNewRowsAndKeepsTheSelectedRow) {
    Client client({});
    QtWindowRuntime& runtime = client.runtime;
    auto* list = child<QTableView>(client.window(), "超级列表框1");
    for (const char* title : {"b", "d"}) {
        addRow(runtime, {QString::fromUtf8(title)});
    }
    // Descending order by column 0 puts "d" above "b", so view row 1 is "b" while it stays command
    // row 0.
    list->sortByColumn(0, Qt::DescendingOrder);
    selectListRow(*list, 1);  // "b"
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        for (const char* title : {"a", "c", "e"}) {
            // The new rows get command rows 2, 3 and 4 but must land around the existing ones in
            // descending order: e, d, c, b, a.
            runtime.setCellText(runtime.insertRow(), 0, Text(title));
        }
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    runtime.applyQueued();

    QStringList shown;
    for (int row = 0; row < listedCount(*list); ++row) {
        shown.append(listedTitle(*list, row));
    }
    EXPECT_EQ(shown, (QStringList{"e", "d", "c", "b", "a"}));
    // currentIndex is in view order and must still point at "b" after the merge; selectedRow below
    // reports the command-side index, 0, where "b" was first added.
    EXPECT_EQ(listedTitle(*list, list->currentIndex().row()), QStringLiteral("b"));
    EXPECT_EQ(runtime.selectedRow(), 0);
    EXPECT_EQ(runtime.cellText(runtime.selectedRow(), 0), Text("b"));
}

}  // namespace
}  // namespace quorrin::gui
