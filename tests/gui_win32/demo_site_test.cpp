#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/windows/client_commands.h"
#include "app/windows/win32/link_window.h"
#include "demo/catalog.h"
#include "tests/gui_win32/win32_gui_support.h"

// A user's whole road through the Win32 windows and the real WinHttp and
// WinInet, against the demo site. The demo site is a Linux program: the
// test runs when QUORRIN_DEMO_SITE gives its base address (with_demo_site.sh
// starts it and sets it), and is skipped otherwise.
namespace quorrin::gui_win32 {
namespace {

const std::string kKeyword = "爵迹";

// The titles of the demo site's rows of pages first..last that hold the
// keyword.
std::vector<std::wstring> expectedTitles(int first, int last) {
    std::vector<std::wstring> titles;
    for (int page = first; page <= last; ++page) {
        for (const demo::Share& share : demo::sharesOnPage(kKeyword, page)) {
            if (share.title.find(kKeyword) != std::string::npos) {
                titles.push_back(w(share.title));
            }
        }
    }
    return titles;
}

int rowWithTitle(HWND list, const std::string& title) {
    const std::vector<std::wstring> titles = listedTitles(list);
    for (std::size_t row = 0; row < titles.size(); ++row) {
        if (titles[row] == w(title)) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

class Win32OnDemoSite : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* base = std::getenv("QUORRIN_DEMO_SITE");
        if (base == nullptr || *base == '\0') {
            GTEST_SKIP() << "QUORRIN_DEMO_SITE is not set (tests/gui_win32/with_demo_site.sh)";
        }
        site = base;
        owned = std::make_unique<Client>(clientCommands(), Text(site));
    }
    Client& client() { return *owned; }
    // Clicks the button and handles messages until its command has ended.
    bool clickAndWait(const char* button) {
        SendMessageW(client().control(button), BM_CLICK, 0, 0);
        return client().settle();
    }
    std::wstring status() { return textOf(client().control("透明标签1")); }

    std::string site;
    std::unique_ptr<Client> owned;
};

TEST_F(Win32OnDemoSite, SearchLoadAllAndResolveTheSelectedRow) {
    HWND list = client().control("超级列表框1");
    ASSERT_EQ(textOf(client().control("编辑框1")), w(kKeyword));

    ASSERT_TRUE(clickAndWait("按钮1"));
    EXPECT_EQ(listedTitles(list), expectedTitles(1, 1));
    EXPECT_EQ(status(), w("搜索完成"));

    ASSERT_TRUE(clickAndWait("按钮4"));
    const std::vector<std::wstring> all = expectedTitles(1, demo::pageCountFor(kKeyword));
    EXPECT_EQ(listedTitles(list), all);
    EXPECT_EQ(status(), w("加载完成"));
    EXPECT_TRUE(client().waitUntil([&] {
        return textOf(client().control("状态行数")) == std::to_wstring(all.size()) + w("行");
    }));
    EXPECT_EQ(textOf(client().control("状态命令")), w("就绪"));

    // A live share on page 2: page 1 is walked past, page 2 leads to it.
    const demo::Share live = demo::sharesOnPage(kKeyword, 2)[0];
    ASSERT_FALSE(live.expired);
    const int row = rowWithTitle(list, live.title);
    ASSERT_GE(row, 0);
    selectListRow(list, row);
    ListView_EnsureVisible(list, row, FALSE);
    holdForScreenshot("demo-main-window");
    std::wstring shownAddress, copied;
    std::vector<std::wstring> opened;
    client().runtime.setBrowserOpener([&](const std::wstring& address) {
        opened.push_back(address);
        return true;
    });
    client().runtime.setModalShownHook([&](HWND dialog) {
        shownAddress = textOf(LinkWindow::control(dialog, "编辑框1"));
        holdForScreenshot("demo-link-window");
        SendMessageW(LinkWindow::control(dialog, "按钮1"), BM_CLICK, 0, 0);
        copied = clipboardText();
        SendMessageW(LinkWindow::control(dialog, "按钮2"), BM_CLICK, 0, 0);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(clickAndWait("按钮3"));
    const std::wstring address = w(site + "/s/" + live.fileId);
    EXPECT_EQ(shownAddress, address);
    EXPECT_EQ(copied, address);
    EXPECT_EQ(opened, std::vector<std::wstring>{address});
    EXPECT_EQ(status(), w("获取完成"));

    // An expired share is reported, and the walk goes on to the last page.
    const demo::Share expired = demo::sharesOnPage(kKeyword, 3)[6];
    ASSERT_TRUE(expired.expired);
    selectListRow(list, rowWithTitle(list, expired.title));
    std::vector<std::wstring> messages;
    client().runtime.setModalShownHook([&](HWND box) {
        messages.push_back(textOf(box) + messageBoxText(box));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(clickAndWait("按钮3"));
    EXPECT_EQ(messages, std::vector<std::wstring>{w("信息：该分享已失效")});
    EXPECT_EQ(status(), w("获取完成"));
}

}  // namespace
}  // namespace quorrin::gui_win32
