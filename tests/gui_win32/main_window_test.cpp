/*
 * Drives the Win32 main window through its handles and window messages. It covers the layout of
 * every control, the list's columns, Enter and Esc in the keyword box, the stop button, a double
 * click on a sorted list, the status bar, copy, export and resizing. Each test builds a Client,
 * sometimes with commands keyed by control, and finds controls by name through client.control.
 * client.settle waits for the running command to end, and client.waitUntil polls a condition.
 * Commands run off the test thread, so shared counters are atomics and the checks wait rather than
 * look at once.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/windows/win32/link_window.h"
#include "platform/text/literal.h"
#include "tests/gui_win32/win32_gui_support.h"

// The main window on Win32 as a user meets it: its controls, keys, double
// click, the status bar, copy, export and resizing.
namespace quorrin::gui_win32 {
namespace {

// One expected control: its object name, window class, place as placeOf reports it (left, top,
// right, bottom), window text, and whether it starts hidden.
struct ControlRow {
    const char* name;
    const wchar_t* kind;
    RECT place;
    const char* text;
    bool hidden;
};

TEST(Win32MainWindow, ShowsEveryControlAtItsPlaceWithItsText) {
    Client client({});
    HWND window = client.window().handle();
    EXPECT_EQ(textOf(window), L"Quorrin");
    RECT frame{};
    GetWindowRect(window, &frame);
    // The outer frame starts at 50, 50, while the client area checked below is 810 by 441.
    EXPECT_EQ(frame.left, 50);
    EXPECT_EQ(frame.top, 50);
    RECT area{};
    GetClientRect(window, &area);
    EXPECT_EQ(area.right, 810);
    EXPECT_EQ(area.bottom, 441);

    const ControlRow rows[] = {
        {"标签1", L"Static", {24, 8, 552, 32}, "网盘地址：http://share.test:8080/file-new/", false},
        {"编辑框1", L"Edit", {16, 40, 440, 72}, "爵迹", false},
        {"按钮1", L"Button", {456, 40, 536, 72}, "搜索", false},
        {"透明标签1", L"Static", {536, 40, 712, 72}, "", true},
        {"按钮3", L"Button", {632, 40, 752, 72}, "选中想下载的点击我", false},
        {"按钮2", L"Button", {648, 0, 752, 32}, "一键加入交流群", false},
        {"按钮4", L"Button", {720, 88, 800, 120}, "加载全部", false},
        {"超级列表框1", L"SysListView32", {16, 80, 720, 376}, "", false},
        {"状态栏", L"QuorrinStatusBar", {0, 380, 810, 441}, "", false},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        HWND control = client.control(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(classOf(control), row.kind);
        const RECT place = placeOf(control);
        EXPECT_EQ(place.left, row.place.left);
        EXPECT_EQ(place.top, row.place.top);
        EXPECT_EQ(place.right, row.place.right);
        EXPECT_EQ(place.bottom, row.place.bottom);
        // Texts are compared as UTF-8 so that the table can hold the Chinese texts as narrow
        // literals.
        EXPECT_EQ(utf8(textOf(control)), row.text);
        // 透明标签1 is the only row expected hidden.
        EXPECT_EQ(IsWindowVisible(control) == FALSE, row.hidden);
    }
    // The status label lies under 按钮3 where the two overlap.
    HWND label = client.control("透明标签1");
    bool buttonAbove = false;
    // GW_HWNDNEXT walks down the z-order from 按钮3, so finding the label anywhere after it means
    // the label lies below the button.
    for (HWND next = GetWindow(client.control("按钮3"), GW_HWNDNEXT); next != nullptr;
         next = GetWindow(next, GW_HWNDNEXT)) {
        buttonAbove = buttonAbove || next == label;
    }
    EXPECT_TRUE(buttonAbove);

    HWND list = client.control("超级列表框1");
    // LVS_TYPEMASK keeps only the view-type bits, so the check holds whatever other list styles
    // are set.
    EXPECT_EQ(GetWindowLongPtrW(list, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    const std::pair<const char*, int> columns[] = {
        {"结果", 400}, {"分享人", 100}, {"分享时间", 150}};
    EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(list)), 3);
    for (int column = 0; column < 3; ++column) {
        wchar_t title[32] = {};
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH;
        item.pszText = title;
        // cchTextMax matches the 32-character buffer, so a longer title is cut off rather than
        // written past it.
        item.cchTextMax = 32;
        ASSERT_TRUE(ListView_GetColumn(list, column, &item));
        EXPECT_EQ(utf8(title), columns[column].first);
        EXPECT_EQ(item.cx, columns[column].second);
    }
    // No menu bar: the window's menu is defined hidden.
    EXPECT_EQ(GetMenu(window), nullptr);
    holdForScreenshot("main-window");
}

// A command that runs until it is stopped, noting that it ran.
struct StoppableCommand {
    // These are atomic because the command runs on a worker while the test thread reads them.
    std::atomic<int> runs{0};
    std::atomic<int> stops{0};
    Command command() {
        // The lambda captures this, so the StoppableCommand must outlive every run of the command
        // it hands out.
        return [this](CommandContext& context) {
            ++runs;
            context.feedback.commandStarted(CommandKind::loadAll);
            // Page 2 of 5 is what the test later expects to read as the status bar's command text.
            context.feedback.pageStarted(2, 5);
            // The loop ends on a stop request or after ten seconds, so a stop that never arrives
            // fails the test instead of hanging it.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!context.stop.stop_requested() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Only a stop, not the deadline, counts in stops and sends the stopped notice.
            if (context.stop.stop_requested()) {
                ++stops;
                context.feedback.notice(CommandNotice(NoticeKind::stopped));
            }
        };
    }
};

// Enter in the keyword box searches; Esc stops what runs; so does the stop
// button, which is enabled only while there is something to stop.
TEST(Win32MainWindow, EnterSearchesAndEscOrTheStopButtonStops) {
    StoppableCommand search;
    Client client({{Control::按钮1, search.command()}});
    HWND keyword = client.control("编辑框1");
    HWND stop = client.control("停止");
    HWND command = client.control("状态命令");
    // Nothing runs yet, so the stop button starts disabled.
    EXPECT_FALSE(IsWindowEnabled(stop));

    SetFocus(keyword);
    PostMessageW(keyword, WM_KEYDOWN, VK_RETURN, 0);
    // The wait covers both the run count and the enabled stop button, since the command starts on
    // a worker and the button is enabled only while something runs.
    ASSERT_TRUE(client.waitUntil([&] { return search.runs == 1 && IsWindowEnabled(stop); }));
    EXPECT_TRUE(client.waitUntil([&] { return textOf(command) == w("加载全部：第2/5页"); }))
        << utf8(textOf(command));
    // Esc in the keyword box raises the stop request that the loop polls; settle then waits for
    // the command to end.
    PostMessageW(keyword, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(client.settle());
    EXPECT_EQ(search.stops, 1);
    EXPECT_TRUE(client.waitUntil([&] { return !IsWindowEnabled(stop); }));
    EXPECT_EQ(textOf(command), w("就绪"));

    // After the stop, the same button starts a fresh run, counted as the second.
    SendMessageW(client.control("按钮1"), BM_CLICK, 0, 0);
    ASSERT_TRUE(client.waitUntil([&] { return search.runs == 2 && IsWindowEnabled(stop); }));
    SendMessageW(stop, BM_CLICK, 0, 0);
    ASSERT_TRUE(client.settle());
    EXPECT_EQ(search.stops, 2);
}

// A double click on a row resolves it: the command reads the row the user
// picked, even in a list sorted since.
TEST(Win32MainWindow, DoubleClickResolvesTheRowClicked) {
    Text resolved;
    std::atomic<int> runs{0};
    Client client({{Control::按钮3, [&](CommandContext& context) {
                        // The command reads the selection on a worker: selectedRow gives the
                        // command-side index, which cellText turns back into the title; resolved
                        // is read only after runs reaches 1.
                        resolved = context.window.cellText(context.window.selectedRow(), 0);
                        ++runs;
                    }}});
    HWND list = client.control("超级列表框1");
    // Inserted in this order, the command rows are 0 乙 第二, 1 甲 第一 and 2 丙 第三.
    for (const char* title : {"乙 第二", "甲 第一", "丙 第三"}) {
        addRow(client.runtime, {literalText(title), Text("x"), Text("2024")});
    }
    // Sorted by title: in code page 936, 丙 甲 乙.
    client.runtime.list()->sortBy(0, false);
    selectListRow(list, 2);
    RECT row{};
    ListView_GetItemRect(list, 2, &row, LVIR_LABEL);
    // The click point is the row's label rectangle, 4 pixels in from its left edge and halfway
    // down, packed into lParam by MAKELPARAM.
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON,
                 MAKELPARAM(row.left + 4, (row.top + row.bottom) / 2));
    ASSERT_TRUE(client.waitUntil([&] { return runs == 1; }));
    ASSERT_TRUE(client.settle());
    EXPECT_EQ(listedCell(list, 2, 0), w("乙 第二"));
    EXPECT_EQ(resolved, literalText("乙 第二"));
}

// A keyword code page 936 cannot hold would be searched as "?": the window
// says so and starts nothing.
TEST(Win32MainWindow, AKeywordOutsideCodePage936IsNotSearched) {
    std::atomic<int> runs{0};
    Client client({{Control::按钮1, [&](CommandContext&) { ++runs; }}});
    SetWindowTextW(client.control("编辑框1"), w("한국").c_str());
    SendMessageW(client.control("按钮1"), BM_CLICK, 0, 0);
    // settle's result is not asserted, since no command is expected to start.
    client.settle();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(client.window().statusBar().message(),
              w("关键字含有GBK无法表示的字符，无法搜索：한국"));
    // The 状态消息 control must show the same text that statusBar reports as its message.
    EXPECT_EQ(textOf(client.control("状态消息")), client.window().statusBar().message());
}

// The status bar sums up how a command went: the problems on the way, then
// its end; the rows listed and the clicks waiting their turn.
TEST(Win32MainWindow, TheStatusBarTellsWhereACommandIsAndWhatWentWrong) {
    // release holds the command after its problem notice so that the test can read the status bar
    // mid-run.
    std::atomic<bool> release{false};
    Client client({{Control::按钮4, [&](CommandContext& context) {
                        context.feedback.commandStarted(CommandKind::loadAll);
                        context.feedback.pageStarted(1, 2);
                        // Clearing first makes 状态行数 count exactly the three rows inserted below.
                        context.window.deleteAllRows();
                        for (int n = 0; n < 3; ++n) {
                            const int row = context.window.insertRow();
                            context.window.setCellText(row, 0, Text("abc"));
                        }
                        // A pageFailed notice for page 2 puts its text into the status bar
                        // message, captured below as problem.
                        context.feedback.notice(CommandNotice(NoticeKind::pageFailed, 2,
                                                              literalText("712 服务器未响应!")));
                        while (!release) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(2));
                        }
                        // The finished notice carries rows and pages, which the summary adds after
                        // the earlier problem text.
                        CommandNotice end(NoticeKind::finished);
                        end.rows = 3;
                        end.pages = 2;
                        context.feedback.notice(end);
                    }}});
    HWND loadAll = client.control("按钮4");
    SendMessageW(loadAll, BM_CLICK, 0, 0);
    SendMessageW(loadAll, BM_CLICK, 0, 0);  // waits its turn
    HWND waiting = client.control("状态等待");
    // The second click waits its turn, so 状态等待 shows one waiting and is visible; it hides once
    // both runs have ended.
    ASSERT_TRUE(client.waitUntil([&] { return textOf(waiting) == w("等待：1"); }));
    EXPECT_TRUE(IsWindowVisible(waiting));
    ASSERT_TRUE(client.waitUntil([&] { return textOf(client.control("状态行数")) == w("3行"); }));
    const std::wstring problem = client.window().statusBar().message();
    EXPECT_NE(problem.find(w("712 服务器未响应!")), std::wstring::npos) << utf8(problem);
    // release stays true, so the queued second run goes straight to its finished notice, and
    // settle returns after both runs.
    release = true;
    ASSERT_TRUE(client.settle());
    EXPECT_FALSE(IsWindowVisible(waiting));
    EXPECT_EQ(textOf(client.control("状态命令")), w("就绪"));
    const std::wstring summary = client.window().statusBar().message();
    // The end keeps the trouble of the way in front of it.
    EXPECT_EQ(summary.find(problem), 0u) << utf8(summary);
    // Being longer than problem shows that the end of the command was appended after it.
    EXPECT_GT(summary.size(), problem.size());
    holdForScreenshot("status-bar");
}

TEST(Win32MainWindow, CopyAndExportTakeTheRowsAsShown) {
    Client client({});
    HWND list = client.control("超级列表框1");
    addRow(client.runtime, {literalText("乙,逗号"), Text("x"), Text("2024-01-02")});
    addRow(client.runtime, {literalText("甲 \"引号\""), Text("y"), Text("2024-01-01")});
    // Index -1 applies LVIS_SELECTED to every row, so both rows are copied.
    ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
    client.window().copySelectedRows();
    // Copy joins cells with tabs and rows with newlines, leaving commas and quotes as they are.
    EXPECT_EQ(clipboardText(), w("乙,逗号\tx\t2024-01-02\n甲 \"引号\"\ty\t2024-01-01\n"));
    EXPECT_EQ(client.window().statusBar().message(), w("已复制"));

    // A fixed name in the temporary folder; the file is removed once it has been read.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / L"quorrin-export-test.csv";
    ASSERT_TRUE(client.window().exportRows(path.wstring()));
    // Binary mode keeps the \r\n line ends exactly as written.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    file.close();
    std::filesystem::remove(path);
    // The field with a comma and the field with quotes are wrapped in quotes, with inner quotes
    // doubled; plain fields stay bare.
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF"
              "\xE7\xBB\x93\xE6\x9E\x9C,\xE5\x88\x86\xE4\xBA\xAB\xE4\xBA\xBA,"
              "\xE5\x88\x86\xE4\xBA\xAB\xE6\x97\xB6\xE9\x97\xB4\r\n"
              "\"\xE4\xB9\x99,\xE9\x80\x97\xE5\x8F\xB7\",x,2024-01-02\r\n"
              "\"\xE7\x94\xB2 \"\"\xE5\xBC\x95\xE5\x8F\xB7\"\"\",y,2024-01-01\r\n");
}

// The list and the status bar grow with the window, 按钮4 keeps beside the
// list, and the window does not shrink below its first size.
TEST(Win32MainWindow, TheListAndStatusBarGrowWithTheWindowWhichKeepsItsFirstSize) {
    Client client({});
    HWND window = client.window().handle();
    RECT frame{};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // The frame grows by 200 by 100; the list stretches and 按钮4 and the status bar move by exactly
    // those amounts, since the client area grows by the same.
    SetWindowPos(window, nullptr, 0, 0, width + 200, height + 100, SWP_NOMOVE | SWP_NOZORDER);
    const RECT list = placeOf(client.control("超级列表框1"));
    EXPECT_EQ(list.right - list.left, 704 + 200);
    EXPECT_EQ(list.bottom - list.top, 296 + 100);
    EXPECT_EQ(placeOf(client.control("按钮4")).left, 720 + 200);
    const RECT bar = placeOf(client.control("状态栏"));
    EXPECT_EQ(bar.top, 380 + 100);
    EXPECT_EQ(bar.right, 810 + 200);
    // The stop button keeps to the bar's right edge.
    EXPECT_EQ(placeOf(client.control("停止")).right, 810 + 200 - 10);

    // Shrinking to 300 by 200 below the first size leaves the client area at 810 by 441 and the
    // list's right edge back at 720.
    SetWindowPos(window, nullptr, 0, 0, width - 300, height - 200, SWP_NOMOVE | SWP_NOZORDER);
    RECT area{};
    GetClientRect(window, &area);
    EXPECT_EQ(area.right, 810);
    EXPECT_EQ(area.bottom, 441);
    EXPECT_EQ(placeOf(client.control("超级列表框1")).right, 720);
}

}  // namespace
}  // namespace quorrin::gui_win32
