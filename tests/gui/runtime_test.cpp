/*
 * Covers two parts of the Qt runtime. The first is the conversion between QString and Text, whose
 * bytes are code page 936. The second is which thread may process pending events and how the list
 * calls handle indexes from a worker. TextCrossing runs a table of cases through fromQString and
 * back through toQString. The QtWindowRuntime tests start workers on a Client's runtime and wait
 * on an atomic done flag before checking what the worker saw.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <atomic>
#include <string>

#include "platform/window/pending_events.h"
#include "platform/window/qt/qt_text.h"
#include "platform/window/qt/qt_window_runtime.h"
#include "tests/gui/gui_support.h"

namespace quorrin::gui {
namespace {

struct CrossingCase {
    const char* name;
    QString wide;
    std::string bytes;  // code page 936
    QString back;       // what the bytes read as again
};

// Each case checks both directions: wide to bytes with fromQString, then those bytes back with
// toQString; back differs from wide only where characters are lost.
TEST(TextCrossing, CodePage936AndUtf16MeetOnlyHere) {
    const CrossingCase cases[] = {
        {"empty", QString(), "", QString()},
        {"ASCII", QStringLiteral("http://a.b/?x=1"), "http://a.b/?x=1",
         QStringLiteral("http://a.b/?x=1")},
        {"Chinese", QString::fromUtf8("爵迹"), "\xBE\xF4\xBC\xA3", QString::fromUtf8("爵迹")},
        {"full-width colon", QString::fromUtf8("信息："), "\xD0\xC5\xCF\xA2\xA3\xBA",
         QString::fromUtf8("信息：")},
        {"euro sign", QString::fromUtf8("€"), "\x80", QString::fromUtf8("€")},
        // Both units of its surrogate pair are characters the code page lacks.
        {"emoji has no code-page character", QString::fromUtf8("a😀b"), "a??b",
         QStringLiteral("a??b")},
        {"zero character ends the text", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"),
         "ab", QStringLiteral("ab")},
    };
    for (const CrossingCase& row : cases) {
        SCOPED_TRACE(row.name);
        const Text narrow = fromQString(row.wide);
        EXPECT_EQ(narrow.str(), row.bytes);
        EXPECT_EQ(toQString(narrow), row.back);
    }
}

// Pending events are the window thread's; a worker asking for them gets
// nothing processed, not even events of its own thread.
TEST(QtWindowRuntime, PendingEventsAreProcessedOnTheWindowThreadOnly) {
    Client client({});
    bool windowEventRan = false;
    QTimer::singleShot(0, [&] { windowEventRan = true; });
    // On the window thread, processPendingEvents runs the zero-delay timer queued just above.
    processPendingEvents();
    EXPECT_TRUE(windowEventRan);

    std::atomic<bool> workerEventRan{false};
    std::atomic<bool> done{false};
    client.runtime.startWorker([&] {
        // The QObject is made on the worker, so the queued lambda belongs to the worker's thread,
        // and neither call below is expected to run it.
        QObject local;
        QMetaObject::invokeMethod(
            &local, [&] { workerEventRan = true; }, Qt::QueuedConnection);
        processPendingEvents();
        client.runtime.processPendingEvents();
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    // workerEventRan stays false because neither processPendingEvents call ran the worker's own
    // queued lambda.
    EXPECT_FALSE(workerEventRan.load());
}

TEST(QtWindowRuntime, ListCallsFromAWorkerKeepTheIndexRules) {
    Client client({});
    QtWindowRuntime& runtime = client.runtime;
    struct {
        int first = -2, second = -2, selectedBefore = -2, selectedAfter = -2;
        Text cell, beyondRows = "x", beyondColumns = "x", negative = "x";
    } seen;
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        // Clearing first makes the indexes start at 0, whatever the Client began with.
        runtime.deleteAllRows();
        seen.first = runtime.insertRow();
        seen.second = runtime.insertRow();
        runtime.setCellText(seen.second, 1, Text("sharer"));
        // Column 3 lies past the list's three columns; cellText(1, 3) below must then read empty.
        runtime.setCellText(seen.second, 3, Text("no such column"));
        // Nothing is selected yet, so selectedRow gives -1.
        seen.selectedBefore = runtime.selectedRow();
        seen.cell = runtime.cellText(1, 1);
        seen.beyondRows = runtime.cellText(2, 0);
        seen.beyondColumns = runtime.cellText(1, 3);
        seen.negative = runtime.cellText(-1, 0);
        done = true;
    });
    auto* list = child<QTableView>(client.window(), "超级列表框1");
    ASSERT_TRUE(waitUntil([&] { return done.load() && listedCount(*list) == 2; }));
    // The row is selected on the window thread only once both rows are listed, so view row 1
    // exists.
    selectListRow(*list, 1);
    // done is reset so that the second wait tracks only the second worker.
    done = false;
    runtime.startWorker([&] {
        // The second worker sees the user's selection as row 1.
        seen.selectedAfter = runtime.selectedRow();
        runtime.deleteAllRows();
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));

    EXPECT_EQ(seen.first, 0);
    EXPECT_EQ(seen.second, 1);
    EXPECT_EQ(seen.selectedBefore, -1);
    EXPECT_EQ(seen.selectedAfter, 1);
    EXPECT_EQ(seen.cell, Text("sharer"));
    EXPECT_EQ(seen.beyondRows, Text());
    EXPECT_EQ(seen.beyondColumns, Text());
    EXPECT_EQ(seen.negative, Text());
    // deleteAllRows from the worker reaches the view later, so the empty list is waited for rather
    // than checked at once.
    EXPECT_TRUE(waitUntil([&] { return listedCount(*list) == 0; }));
}

}  // namespace
}  // namespace quorrin::gui
