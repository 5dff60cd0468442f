#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/text/literal.h"
#include "platform/window/pending_events.h"
#include "platform/window/win32/wide_text.h"
#include "tests/gui_win32/win32_gui_support.h"

// The Win32 runtime as the commands use it from their workers: writes reach
// the window thread in order without waiting, reads see the worker's own
// writes and the user's typing and selection.
namespace quorrin::gui_win32 {
namespace {

struct CrossingCase {
    const char* name;
    std::wstring wide;
    std::string bytes;  // code page 936
    std::wstring back;  // what the bytes read as again
    bool fits;
};

TEST(WideText, CodePage936AndUtf16MeetAtTheCalls) {
    const CrossingCase cases[] = {
        {"empty", L"", "", L"", true},
        {"ASCII", L"http://a.b/?x=1", "http://a.b/?x=1", L"http://a.b/?x=1", true},
        {"Chinese", w("爵迹"), "\xBE\xF4\xBC\xA3", w("爵迹"), true},
        {"full-width colon", w("信息："), "\xD0\xC5\xCF\xA2\xA3\xBA", w("信息："), true},
        {"euro sign", w("€"), "\x80", w("€"), true},
        {"Korean has no code-page character", w("한국"), "??", L"??", false},
        {"zero character ends the text", std::wstring(L"ab\0cd", 5), "ab", L"ab", true},
    };
    for (const CrossingCase& row : cases) {
        SCOPED_TRACE(row.name);
        const Text narrow = fromWide(row.wide);
        EXPECT_EQ(narrow.str(), row.bytes);
        EXPECT_EQ(toWide(narrow), row.back);
        EXPECT_EQ(fitsCodePage936(row.wide.substr(0, row.wide.find(L'\0'))), row.fits);
    }
}

// Pending events are the window thread's; a worker asking for them gets
// nothing processed, not even messages of its own thread.
TEST(Win32WindowRuntime, PendingEventsAreProcessedOnTheWindowThreadOnly) {
    Client client({});
    constexpr UINT kPing = WM_APP + 7;
    PostThreadMessageW(GetCurrentThreadId(), kPing, 0, 0);
    processPendingEvents();
    MSG left{};
    EXPECT_FALSE(PeekMessageW(&left, nullptr, kPing, kPing, PM_NOREMOVE));

    std::atomic<bool> stillQueued{false};
    std::atomic<bool> done{false};
    client.runtime.startWorker([&] {
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
        PostThreadMessageW(GetCurrentThreadId(), kPing, 0, 0);
        processPendingEvents();
        client.runtime.processPendingEvents();
        stillQueued = PeekMessageW(&message, nullptr, kPing, kPing, PM_REMOVE) != 0;
        done = true;
    });
    ASSERT_TRUE(client.waitUntil([&] { return done.load(); }));
    EXPECT_TRUE(stillQueued.load());
}

TEST(Win32WindowRuntime, ListCallsFromAWorkerKeepTheIndexRules) {
    Client client({});
    Win32WindowRuntime& runtime = client.runtime;
    struct {
        int first = -2, second = -2, selectedBefore = -2, selectedAfter = -2;
        Text cell, beyondRows = "x", beyondColumns = "x", negative = "x";
    } seen;
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        runtime.deleteAllRows();
        seen.first = runtime.insertRow();
        seen.second = runtime.insertRow();
        runtime.setCellText(seen.second, 1, Text("sharer"));
        runtime.setCellText(seen.second, 3, Text("no such column"));
        seen.selectedBefore = runtime.selectedRow();
        seen.cell = runtime.cellText(1, 1);
        seen.beyondRows = runtime.cellText(2, 0);
        seen.beyondColumns = runtime.cellText(1, 3);
        seen.negative = runtime.cellText(-1, 0);
        done = true;
    });
    HWND list = client.control("超级列表框1");
    ASSERT_TRUE(client.waitUntil([&] { return done.load() && listedCount(list) == 2; }));
    EXPECT_EQ(listedCell(list, 1, 1), L"sharer");
    selectListRow(list, 1);
    done = false;
    runtime.startWorker([&] {
        seen.selectedAfter = runtime.selectedRow();
        runtime.deleteAllRows();
        done = true;
    });
    ASSERT_TRUE(client.waitUntil([&] { return done.load(); }));

    EXPECT_EQ(seen.first, 0);
    EXPECT_EQ(seen.second, 1);
    EXPECT_EQ(seen.selectedBefore, -1);
    EXPECT_EQ(seen.selectedAfter, 1);
    EXPECT_EQ(seen.cell, Text("sharer"));
    EXPECT_EQ(seen.beyondRows, Text());
    EXPECT_EQ(seen.beyondColumns, Text());
    EXPECT_EQ(seen.negative, Text());
    EXPECT_TRUE(client.waitUntil([&] { return listedCount(list) == 0; }));
}

// The order a command writes in is the order the window shows, and what
// the worker reads back is what it wrote, before the window has it.
TEST(Win32WindowRuntime, WritesShowInOrderAndReadsSeeTheWorkersOwnAndTheUsers) {
    Client client({});
    Win32WindowRuntime& runtime = client.runtime;
    HWND keyword = client.control("编辑框1");
    HWND label = client.control("透明标签1");
    HWND list = client.control("超级列表框1");
    // The user types; the next command reads it.
    SetWindowTextW(keyword, w("新的关键字").c_str());

    struct {
        Text keyword, label, cell;
        int row = -2;
    } seen;
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        seen.keyword = runtime.controlText(Control::编辑框1);
        runtime.setControlVisible(Control::透明标签1, true);
        runtime.setControlText(Control::透明标签1, literalText("正在搜索中"));
        runtime.deleteAllRows();
        for (const char* title : {"甲", "乙", "丙"}) {
            seen.row = runtime.insertRow();
            runtime.setCellText(seen.row, 0, literalText(title));
            runtime.setControlText(Control::透明标签1, literalText("搜索完成"));
        }
        seen.label = runtime.controlText(Control::透明标签1);
        seen.cell = runtime.cellText(seen.row, 0);
        done = true;
    });
    ASSERT_TRUE(client.waitUntil([&] { return done.load() && listedCount(list) == 3; }));
    EXPECT_EQ(seen.keyword, literalText("新的关键字"));
    EXPECT_EQ(seen.label, literalText("搜索完成"));
    EXPECT_EQ(seen.row, 2);
    EXPECT_EQ(seen.cell, literalText("丙"));
    EXPECT_EQ(listedTitles(list), (std::vector<std::wstring>{w("甲"), w("乙"), w("丙")}));
    EXPECT_EQ(textOf(label), w("搜索完成"));
    EXPECT_TRUE(IsWindowVisible(label));
}

// Rows come as fast as a worker can insert them; the list only changes its
// count, so thousands arrive without a redraw each.
TEST(Win32WindowRuntime, FiveThousandRowsArriveInOrder) {
    Client client({});
    Win32WindowRuntime& runtime = client.runtime;
    HWND list = client.control("超级列表框1");
    constexpr int kRows = 5000;
    std::atomic<bool> done{false};
    const auto start = std::chrono::steady_clock::now();
    runtime.startWorker([&] {
        runtime.deleteAllRows();
        for (int n = 0; n < kRows; ++n) {
            const int row = runtime.insertRow();
            runtime.setCellText(row, 0, literalText("标题") + Text(std::to_string(n)));
            runtime.setCellText(row, 1, literalText("分享人"));
            runtime.setCellText(row, 2, Text("2024-05-0") + Text(std::to_string(n % 10)));
        }
        done = true;
    });
    ASSERT_TRUE(client.waitUntil([&] { return done.load() && listedCount(list) == kRows; },
                                 std::chrono::seconds(60)));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("5000 rows reached the list in %lld ms\n", static_cast<long long>(took.count()));
    for (const int row : {0, 1, 2499, kRows - 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(listedCell(list, row, 0), w("标题") + std::to_wstring(row));
        EXPECT_EQ(listedCell(list, row, 1), w("分享人"));
        EXPECT_EQ(listedCell(list, row, 2), L"2024-05-0" + std::to_wstring(row % 10));
    }
    ListView_EnsureVisible(list, kRows - 1, FALSE);
    UpdateWindow(list);
    holdForScreenshot("five-thousand-rows");
}

// A click on a column's header sorts by it; the selection stays on its row,
// and the commands still know the row by the order it came in.
TEST(Win32WindowRuntime, SortingByAHeaderKeepsTheSelectedRow) {
    Client client({});
    Win32WindowRuntime& runtime = client.runtime;
    HWND list = client.control("超级列表框1");
    for (const char* title : {"b", "a", "c"}) {
        addRow(runtime, {Text(title), Text("x"), Text("2024")});
    }
    ASSERT_EQ(listedCount(list), 3);
    selectListRow(list, 0);  // "b", the first to come

    // A real click on the header: pressed and let go over the first column.
    HWND header = ListView_GetHeader(list);
    RECT first{};
    Header_GetItemRect(header, 0, &first);
    const LPARAM at = MAKELPARAM((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
    client.runtime.processPendingEvents();
    EXPECT_EQ(listedTitles(list), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 1);

    struct {
        int row = -2;
        Text title;
    } seen;
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        seen.row = runtime.selectedRow();
        seen.title = runtime.cellText(seen.row, 0);
        done = true;
    });
    ASSERT_TRUE(client.waitUntil([&] { return done.load(); }));
    EXPECT_EQ(seen.row, 0);
    EXPECT_EQ(seen.title, Text("b"));

    // A second click turns the order round; rows that come meanwhile take
    // their places.
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
    addRow(runtime, {Text("bb"), Text("x"), Text("2024")});
    EXPECT_EQ(listedTitles(list), (std::vector<std::wstring>{L"c", L"bb", L"b", L"a"}));
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 2);
}

}  // namespace
}  // namespace quorrin::gui_win32
