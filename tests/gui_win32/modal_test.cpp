#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/windows/win32/client_run.h"
#include "app/windows/win32/link_window.h"
#include "platform/text/literal.h"
#include "tests/gui_win32/win32_gui_support.h"

// What waits for the user: the message box and the link window, opened by a
// worker on the window thread and answered here as a user would.
namespace quorrin::gui_win32 {
namespace {

TEST(Win32Modal, TheMessageBoxHasItsCaptionAndWaitsForOk) {
    Client client({});
    struct {
        std::wstring caption, text;
        bool ownerless = false, mainWindowDisabled = false;
    } seen;
    client.runtime.setModalShownHook([&](HWND box) {
        seen.caption = textOf(box);
        seen.text = messageBoxText(box);
        seen.ownerless = GetWindow(box, GW_OWNER) == nullptr;
        seen.mainWindowDisabled = !IsWindowEnabled(client.window().handle());
        // The user presses its one button.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    std::atomic<bool> returned{false};
    client.runtime.startWorker([&] {
        client.runtime.showMessageBox(literalText("该分享已失效"));
        returned = true;
    });
    ASSERT_TRUE(client.waitUntil([&] { return returned.load(); }));
    EXPECT_EQ(seen.caption, w("信息："));
    EXPECT_EQ(seen.text, w("该分享已失效"));
    EXPECT_TRUE(seen.ownerless);
    EXPECT_TRUE(seen.mainWindowDisabled);
    EXPECT_TRUE(IsWindowEnabled(client.window().handle()));
}

// The link window: no caption, its place and size, the address in its box;
// copy takes what the box holds, open takes linkText itself.
TEST(Win32Modal, TheLinkWindowCopiesTheBoxAndOpensTheAddress) {
    Client client({});
    std::vector<std::wstring> opened;
    client.runtime.setBrowserOpener([&](const std::wstring& address) {
        opened.push_back(address);
        return true;
    });
    client.state.linkText = Text("https://pan.example/s/1abc");
    struct {
        std::wstring caption, address, clipboard;
        RECT client{}, frame{};
        bool mainWindowDisabled = false;
        std::vector<std::wstring> buttons;
    } seen;
    client.runtime.setModalShownHook([&](HWND dialog) {
        seen.caption = textOf(dialog);
        GetClientRect(dialog, &seen.client);
        GetWindowRect(dialog, &seen.frame);
        seen.mainWindowDisabled = !IsWindowEnabled(client.window().handle());
        HWND address = LinkWindow::control(dialog, "编辑框1");
        seen.address = textOf(address);
        HWND copy = LinkWindow::control(dialog, "按钮1");
        HWND open = LinkWindow::control(dialog, "按钮2");
        seen.buttons = {textOf(copy), textOf(open)};
        // The user edits the box, copies, then opens.
        SetWindowTextW(address, L"typed by the user");
        SendMessageW(copy, BM_CLICK, 0, 0);
        seen.clipboard = clipboardText();
        SendMessageW(open, BM_CLICK, 0, 0);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    std::atomic<bool> returned{false};
    client.runtime.startWorker([&] {
        client.runtime.runModalWindow(ModalWindowId::linkWindow);
        returned = true;
    });
    ASSERT_TRUE(client.waitUntil([&] { return returned.load() && !opened.empty(); }));
    EXPECT_EQ(seen.caption, L"");
    EXPECT_EQ(seen.client.right, 304);
    EXPECT_EQ(seen.client.bottom, 141);
    EXPECT_EQ(seen.frame.left, 50);
    EXPECT_EQ(seen.frame.top, 50);
    EXPECT_TRUE(seen.mainWindowDisabled);
    EXPECT_EQ(seen.address, L"https://pan.example/s/1abc");
    EXPECT_EQ(seen.buttons, (std::vector<std::wstring>{w("复制链接"), w("打开链接")}));
    EXPECT_EQ(seen.clipboard, L"typed by the user");
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"https://pan.example/s/1abc"}));
    EXPECT_TRUE(IsWindowEnabled(client.window().handle()));
}

// Only web addresses reach the browser, on the window thread and without
// the worker waiting; one that fails is told on the status bar.
TEST(Win32Modal, OnlyWebAddressesReachTheBrowser) {
    Client client({});
    std::vector<std::wstring> opened;
    client.runtime.setBrowserOpener([&](const std::wstring& address) {
        opened.push_back(address);
        return address.find(L"fails") == std::wstring::npos;
    });
    std::atomic<bool> done{false};
    std::vector<bool> handedOn;
    client.runtime.startWorker([&] {
        for (const char* address : {"file:///C:/Windows/notepad.exe", "calc.exe",
                                    "http://share.test/a", "https://fails.test/"}) {
            handedOn.push_back(client.runtime.openInBrowser(Text(address)));
        }
        done = true;
    });
    ASSERT_TRUE(client.waitUntil([&] { return done.load() && opened.size() == 2; }));
    EXPECT_EQ(handedOn, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"http://share.test/a", L"https://fails.test/"}));
    EXPECT_EQ(client.window().statusBar().message(), w("无法启动浏览器打开：https://fails.test/"));
}

// The program's own message loop: closing the main window while a worker
// waits in the link window or a message box closes what it waits on and
// ends the loop, the worker and the run.
TEST(Win32Modal, ClosingTheMainWindowEndsTheLoopAndEveryWorker) {
    const std::pair<const char*, std::function<void(WindowRuntime&)>> waits[] = {
        {"link window",
         [](WindowRuntime& window) { window.runModalWindow(ModalWindowId::linkWindow); }},
        {"message box",
         [](WindowRuntime& window) { window.showMessageBox(literalText("该分享已失效")); }},
    };
    for (const auto& [name, wait] : waits) {
        SCOPED_TRACE(name);
        Win32WindowRuntime runtime;
        ProgramState state;
        std::atomic<bool> ended{false};
        std::atomic<bool> stopSeen{false};
        const std::map<Control, Command> commands = {
            {Control::按钮3, [&, wait = wait](CommandContext& context) {
                 wait(context.window);
                 stopSeen = context.stop.stop_requested();
                 ended = true;
             }}};
        HWND mainWindow = nullptr;
        bool shown = false;
        runtime.setModalShownHook([&](HWND) {
            shown = true;
            PostMessageW(mainWindow, WM_CLOSE, 0, 0);
        });
        // Should the loop not end by itself, end it so the test fails, not
        // hangs.
        const UINT_PTR watchdog =
            SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(1); });

        runClient(runtime, state, Text(kTestSiteBase), commands, [&](MainWindow& window) {
            mainWindow = window.handle();
            PostMessageW(window.control("按钮3"), BM_CLICK, 0, 0);
        });
        KillTimer(nullptr, watchdog);

        EXPECT_TRUE(shown);
        EXPECT_TRUE(ended.load());
        EXPECT_TRUE(stopSeen.load());
        EXPECT_EQ(runtime.runningWorkers(), 0);
    }
}

}  // namespace
}  // namespace quorrin::gui_win32
