/*
 * Tests that a main-window button click runs the command bound to it on a worker thread, not the
 * window thread, and that the worker's reads and writes on the window reach the real widgets. Each
 * test builds a Client from a map of controls to lambdas. The lambda records what it saw and then
 * sets an atomic flag. The test clicks the button and uses waitUntil to pump window events until
 * that flag is set. It then drains the runtime's queued writes before it checks the widgets. Modal
 * boxes are answered from the runtime's modal-shown hook, and opened addresses are caught by
 * BrowserCapture.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "app/build_settings.h"
#include "platform/text/literal.h"
#include "tests/gui/browser_capture.h"
#include "tests/gui/gui_support.h"

namespace quorrin::gui {
namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// What a probe command saw, written by the worker and read by the test once
// `done` is set.
struct Seen {
    // Only this flag is atomic. The worker sets it last and the test reads the other fields only
    // after seeing it true, so the atomic store and load order those plain writes before the
    // reads.
    std::atomic<bool> done{false};
    std::thread::id thread;
    Text keyword;
    // The -2 starting values differ from both 0 (a real row) and -1 (no selection), so a step the
    // worker never reached cannot pass for a right answer.
    int firstRow = -2;
    int secondRow = -2;
    // This starts non-empty so that an empty value afterwards proves cellText answered empty for a
    // row that does not exist.
    Text missingCell = "unset";
    int selected = -2;
    Text selectedTitle;
};

TEST(MainWindowCommands, ClickRunsTheCommandOffTheWindowThreadAndItsWritesArrive) {
    Seen seen;
    Client client({{Control::按钮1, [&](CommandContext& context) {
                        WindowRuntime& w = context.window;
                        seen.thread = std::this_thread::get_id();
                        // The box still holds the window's default keyword, because the test never
                        // types into it.
                        seen.keyword = w.controlText(Control::编辑框1);
                        w.setControlVisible(Control::透明标签1, true);
                        w.setControlText(Control::透明标签1, literalText("正在搜索中"));
                        // This clears the "old row" the test adds before clicking, so the first
                        // inserted row comes back as index 0 rather than 1.
                        w.deleteAllRows();
                        seen.firstRow = w.insertRow();
                        w.setCellText(seen.firstRow, 0, literalText("爵迹 第一部"));
                        w.setCellText(seen.firstRow, 1, Text("sharer"));
                        w.setCellText(seen.firstRow, 2, Text("2016-09-30"));
                        seen.secondRow = w.insertRow();
                        w.setCellText(seen.secondRow, 0, literalText("爵迹 第二部"));
                        // Only rows 0 and 1 exist at this point, so this reads past the end, and
                        // the test expects an empty Text rather than a failure.
                        seen.missingCell = w.cellText(5, 0);
                        // Nothing was selected in the view, so the test expects -1.
                        seen.selected = w.selectedRow();
                        w.setControlText(Control::透明标签1, literalText("搜索完成"));
                        seen.done = true;
                    }}});
    MainWindow& window = client.window();
    window.show();
    auto* list = child<QTableView>(window, "超级列表框1");
    // This row is added through the runtime before the click, so the command's deleteAllRows has
    // something to remove.
    addRow(client.runtime, {QStringLiteral("old row")});

    QTest::mouseClick(child<QPushButton>(window, "按钮1"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return seen.done.load(); }));
    // The done flag alone does not mean the worker has returned. The test also waits for the
    // runtime's worker count, then applies any write still queued, so the label and list show
    // their final state.
    ASSERT_TRUE(client.runtime.waitForWorkers(std::chrono::seconds(10)));
    client.runtime.applyQueued();

    // A different thread id proves the command did not run on the test's own thread, which drives
    // the window.
    EXPECT_NE(seen.thread, std::this_thread::get_id());
    EXPECT_EQ(seen.keyword, literalText("爵迹"));
    EXPECT_EQ(seen.firstRow, 0);
    EXPECT_EQ(seen.secondRow, 1);
    EXPECT_EQ(seen.missingCell, Text());
    EXPECT_EQ(seen.selected, -1);
    const auto* status = child<QLabel>(window, "透明标签1");
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->text(), utf8("搜索完成"));
    // The second row only had column 0 set, so its other two cells read back as empty QStrings.
    EXPECT_EQ(listedRows(*list),
              (std::vector<QStringList>{
                  {utf8("爵迹 第一部"), QStringLiteral("sharer"), QStringLiteral("2016-09-30")},
                  {utf8("爵迹 第二部"), QString(), QString()}}));
}

// The selection is made on the window thread before the click; the worker must see row 1 and read
// its title through cellText.
TEST(MainWindowCommands, WorkerReadsTheRowTheUserSelected) {
    Seen seen;
    Client client({{Control::按钮3, [&](CommandContext& context) {
                        seen.selected = context.window.selectedRow();
                        seen.selectedTitle = context.window.cellText(seen.selected, 0);
                        seen.done = true;
                    }}});
    MainWindow& window = client.window();
    window.show();
    auto* list = child<QTableView>(window, "超级列表框1");
    for (const char* title : {"first", "second", "third"}) {
        addRow(client.runtime, {QString::fromUtf8(title)});
    }
    selectListRow(*list, 1);

    QTest::mouseClick(child<QPushButton>(window, "按钮3"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return seen.done.load(); }));

    EXPECT_EQ(seen.selected, 1);
    EXPECT_EQ(seen.selectedTitle, Text("second"));
}

// The worker's showMessageBox must open the box on the window thread and block until the box is
// answered.
TEST(MainWindowCommands, MessageBoxOpensOnTheWindowThreadWhileTheWorkerWaits) {
    std::atomic<bool> afterBox{false};
    Client client({{Control::按钮3, [&](CommandContext& context) {
                        context.window.showMessageBox(literalText("该分享已失效"));
                        afterBox = true;
                    }}});
    QString caption;
    QString text;
    bool modalWithoutOwner = false;
    bool workerWaited = false;
    // The hook runs on the window thread once the dialog is shown. Everything it records is
    // checked after waitUntil returns.
    client.runtime.setModalShownHook([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        modalWithoutOwner = box->parentWidget() == nullptr &&
                            box->windowModality() == Qt::ApplicationModal && box->isVisible() &&
                            QThread::currentThread() == qApp->thread();
        // This is true only if the worker has not yet passed showMessageBox, which proves the call
        // blocks while the box is open.
        workerWaited = !afterBox.load();
        // Clicking Ok is what releases the worker. Without it the box stays open and waitUntil
        // fails after 10 s.
        box->button(QMessageBox::Ok)->click();
    });
    client.window().show();

    QTest::mouseClick(child<QPushButton>(client.window(), "按钮3"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return afterBox.load(); }));

    // The command passed only the message text, so this caption comes from showMessageBox itself.
    EXPECT_EQ(caption, utf8("信息："));
    EXPECT_EQ(text, utf8("该分享已失效"));
    EXPECT_TRUE(modalWithoutOwner);
    EXPECT_TRUE(workerWaited);
}

TEST(MainWindowCommands, GroupButtonOpensTheGroupAddress) {
    BrowserCapture browser;
    // The command map is empty, so the group button must open its address without any bound
    // command.
    Client client({});
    client.window().show();

    QTest::mouseClick(child<QPushButton>(client.window(), "按钮2"), Qt::LeftButton);

    // BrowserCapture records what would be opened instead of launching it. Exactly one address
    // must arrive, and it must equal the build constant.
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl(QString::fromUtf8(build::kGroupUrl)));
}

}  // namespace
}  // namespace quorrin::gui
