#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/windows/client_commands.h"
#include "app/windows/qt/link_window.h"
#include "platform/text/literal.h"
#include "tests/app/fixtures/site_builder.h"
#include "tests/gui/gui_support.h"
#include "tests/support/loopback_server.h"

// What a user does with the window beyond the buttons of its first design:
// seeing where a command is and stopping it, being told what went wrong,
// Enter, double click, sorting, exporting and resizing.
namespace quorrin::gui {
namespace {

using fixtures::detailPageUtf8;
using fixtures::linkPageUtf8;
using fixtures::resultPageUtf8;
using fixtures::SiteRow;

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

std::string pagePath(int page) {
    return "/search-all-abc-" + std::to_string(page) + "/";
}

// Result page n of a site whose pages each hold two rows with "abc".
std::string sitePage(int n, int pages) {
    const std::string id = std::to_string(10000000 + n);
    return resultPageUtf8({{id, "abc " + std::to_string(n) + " 甲"},
                           {std::to_string(20000000 + n), "abc " + std::to_string(n) + " 乙"}},
                          pages);
}

// The client with its own commands on a loopback site, the keyword "abc".
struct SiteClient {
    explicit SiteClient(const std::string& base)
        : client(std::make_unique<Client>(clientCommands(), Text(base))) {
        keyword().setText(QStringLiteral("abc"));
        window().show();
    }
    MainWindow& window() { return client->window(); }
    QLineEdit& keyword() { return *child<QLineEdit>(window(), "编辑框1"); }
    QTableView& list() { return *child<QTableView>(window(), "超级列表框1"); }
    QString label() { return child<QLabel>(window(), "透明标签1")->text(); }
    QString message() { return window().statusPanel().message(); }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(window(), button), Qt::LeftButton);
    }
    // Waits until no command runs and every write has reached the window.
    bool settle() {
        const bool ended = waitUntil([&] { return client->runtime.runningWorkers() == 0; });
        client->runtime.applyQueued();
        return ended;
    }
    std::unique_ptr<Client> client;
};

// Writes are no longer waited for, yet the user sees them in the order the
// command made them: each snapshot runs on the window thread where the
// worker's writes up to it have been applied and none after it.
TEST(UserPaths, WritesShowInTheOrderTheCommandMadeThem) {
    Client client({});
    QtWindowRuntime& runtime = client.runtime;
    auto* label = child<QLabel>(client.window(), "透明标签1");
    auto* list = child<QTableView>(client.window(), "超级列表框1");
    std::vector<std::pair<QString, int>> seen;
    const auto snapshot = [&] {
        runtime.post([&] { seen.emplace_back(label->text(), listedCount(*list)); });
    };
    std::atomic<bool> done{false};
    runtime.startWorker([&] {
        runtime.setControlText(Control::透明标签1, Text("loading"));
        snapshot();
        for (int i = 0; i < 300; ++i) {
            runtime.setCellText(runtime.insertRow(), 0, Text("row"));
        }
        snapshot();
        runtime.deleteAllRows();
        snapshot();
        runtime.setCellText(runtime.insertRow(), 0, Text("last"));
        runtime.setControlText(Control::透明标签1, Text("done"));
        snapshot();
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load() && seen.size() == 4; }));

    EXPECT_EQ(seen, (std::vector<std::pair<QString, int>>{{QStringLiteral("loading"), 0},
                                                          {QStringLiteral("loading"), 300},
                                                          {QStringLiteral("loading"), 0},
                                                          {QStringLiteral("done"), 1}}));
}

// A 50-page load on a slow site: the status bar tells the page, the stop
// button ends the load within the page under way, keeps the rows and drops
// the click waiting behind it, and the next command runs.
TEST(UserPaths, StopEndsASlowLoadKeepsItsRowsAndLetsTheNextCommandRun) {
    constexpr int kPages = 50;
    LoopbackServer server;
    server.reply(pagePath(1), okReply(sitePage(1, kPages)));
    for (int n = 2; n <= kPages; ++n) {
        ScriptedReply slow = okReply(sitePage(n, kPages));
        slow.delay = std::chrono::milliseconds(300);
        server.reply(pagePath(n), slow);
    }
    SiteClient user(server.baseUrl());
    user.click("按钮1");
    ASSERT_TRUE(user.settle());
    ASSERT_EQ(listedCount(user.list()), 2);

    user.click("按钮4");
    user.click("按钮4");  // waits its turn behind the first
    auto* command = child<QLabel>(user.window(), "状态命令");
    ASSERT_TRUE(waitUntil([&] { return command->text() == utf8("加载全部：第3/50页"); }))
        << command->text().toStdString();
    EXPECT_EQ(child<QLabel>(user.window(), "状态等待")->text(), utf8("等待：1"));
    const std::size_t requestsBefore = server.requestCount();
    QTest::mouseClick(child<QPushButton>(user.window(), "停止"), Qt::LeftButton);
    ASSERT_TRUE(user.settle());

    // The page under way was the last one asked for; the dropped click asked
    // for nothing.
    EXPECT_LE(server.requestCount(), requestsBefore + 1);
    EXPECT_GE(listedCount(user.list()), 4);
    EXPECT_TRUE(user.message().startsWith(utf8("已停止")));
    EXPECT_EQ(command->text(), utf8("就绪"));

    user.click("按钮1");
    ASSERT_TRUE(user.settle());
    EXPECT_EQ(listedCount(user.list()), 2);
    EXPECT_EQ(server.requestTargets().back(), pagePath(1));
}

TEST(UserPaths, EscapeStopsTheRunningCommandToo) {
    LoopbackServer server;
    ScriptedReply slow = okReply(sitePage(1, 1));
    slow.delay = std::chrono::seconds(20);
    server.reply(pagePath(1), slow);
    SiteClient user(server.baseUrl());
    user.click("按钮1");
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
    user.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&user.window()));
    QTest::keyClick(&user.keyword(), Qt::Key_Escape);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(user.settle());

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(user.message().startsWith(utf8("已停止")));
}

// Each failure says its cause in the status bar; the label keeps its own
// texts.
TEST(UserPaths, EachFailureIsToldByItsCause) {
    struct Case {
        const char* name;
        std::optional<ScriptedReply> reply;  // none: the site is down
        const char* keyword;
        const char* message;
        bool requested;
    };
    const std::vector<Case> cases{
        {"site down", std::nullopt, "abc", "第1页无法获取：网站没有回答", false},
        {"404 page", ScriptedReply{responseBytes(404, {}, "")}, "abc",
         "第1页无法获取：404 Not Found", true},
        {"page without rows", okReply("<html>维护中</html>"), "abc",
         "第1页没有任何结果行，网站的页面格式可能已改变", true},
        {"keyword outside code page 936", okReply(sitePage(1, 1)), "한국",
         "关键字含有GBK无法表示的字符，无法搜索：한국", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        std::string base = server.baseUrl();
        if (c.reply) {
            server.reply(pagePath(1), *c.reply);
        } else {
            base = "http://127.0.0.1:" + std::to_string(closedLoopbackPort());
        }
        SiteClient user(base);
        user.keyword().setText(utf8(c.keyword));
        user.click("按钮1");
        ASSERT_TRUE(user.settle());
        EXPECT_TRUE(user.message().contains(utf8(c.message))) << user.message().toStdString();
        EXPECT_EQ(server.requestCount() > 0, c.requested);
    }
}

// The share of a row whose title is `title`, valid, on a one-page site.
struct OneShareSite {
    LoopbackServer server;
    OneShareSite() {
        server.reply(pagePath(1),
                     okReply(resultPageUtf8({{"bbbbbbbb", "abc 乙"}, {"aaaaaaaa", "abc 甲"}}, 1)));
        for (const std::string id : {"aaaaaaaa", "bbbbbbbb"}) {
            server.reply("/fileview" + id, okReply(detailPageUtf8(server.url("/s/" + id))));
        }
        server.reply("/s/aaaaaaaa", okReply(linkPageUtf8("abc 甲")));
        server.reply("/s/bbbbbbbb", okReply(linkPageUtf8("abc 乙")));
    }
};

TEST(UserPaths, EnterSearchesDoubleClickResolvesAndSortingKeepsTheTitleShown) {
    OneShareSite site;
    SiteClient user(site.server.baseUrl());
    QTest::keyClick(&user.keyword(), Qt::Key_Return);
    ASSERT_TRUE(user.settle());
    ASSERT_EQ(
        listedRows(user.list()),
        (std::vector<QStringList>{{utf8("abc 乙"), utf8("甲"), QStringLiteral("2016-01-01")},
                                  {utf8("abc 甲"), utf8("甲"), QStringLiteral("2016-01-01")}}));

    // Sorting by title puts 甲 before 乙, as code page 936 orders them.
    QHeaderView* header = user.list().horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    ASSERT_EQ(listedTitle(user.list(), 0), utf8("abc 甲"));

    QStringList shown;
    user.client->runtime.setModalShownHook([&](QDialog* dialog) {
        shown.append(child<QLineEdit>(*dialog, "编辑框1")->text());
        dialog->close();
    });
    const QRect firstRow = user.list().visualRect(user.list().model()->index(0, 0));
    QTest::mouseClick(user.list().viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(user.list().viewport(), Qt::LeftButton, {}, firstRow.center());
    ASSERT_TRUE(user.settle());

    EXPECT_EQ(shown, QStringList{QString::fromStdString(site.server.url("/s/aaaaaaaa"))});
    EXPECT_TRUE(user.message().startsWith(utf8("已获取下载地址")));
}

TEST(UserPaths, ExportWritesEveryRowAsCsvThatKeepsItsChinese) {
    Client client({});
    QtWindowRuntime& runtime = client.runtime;
    addRow(runtime, {utf8("爵迹, \"原声\""), utf8("张三"), QStringLiteral("2016-09-30")});
    addRow(runtime, {utf8("第二行\n换行"), QString(), QStringLiteral("2016-10-01")});
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("rows.csv"));

    ASSERT_TRUE(client.window().exportRows(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "\xEF\xBB\xBF"
              "结果,分享人,分享时间\r\n"
              "\"爵迹, \"\"原声\"\"\",张三,2016-09-30\r\n"
              "\"第二行\n换行\",,2016-10-01\r\n");
}

TEST(UserPaths, CopyPutsTheSelectedRowsOnTheClipboard) {
    Client client({});
    addRow(client.runtime, {utf8("甲"), utf8("张三"), QStringLiteral("2016-09-30")});
    addRow(client.runtime, {utf8("乙"), utf8("李四"), QStringLiteral("2016-10-01")});
    auto* list = child<QTableView>(client.window(), "超级列表框1");
    list->selectAll();

    client.window().copySelectedRows();

    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              utf8("甲\t张三\t2016-09-30\n乙\t李四\t2016-10-01\n"));
    EXPECT_EQ(client.window().statusPanel().message(), utf8("已复制"));
}

TEST(UserPaths, TheListAndStatusBarGrowWithTheWindowWhichKeepsItsFirstSize) {
    Client client({});
    MainWindow& window = client.window();
    window.show();
    auto* list = child<QTableView>(window, "超级列表框1");
    auto* loadAll = child<QPushButton>(window, "按钮4");
    auto* status = child<QWidget>(window, "状态栏");

    window.resize(1200, 800);
    EXPECT_EQ(list->geometry(), QRect(16, 80, 1094, 655));
    EXPECT_EQ(loadAll->pos(), QPoint(1110, 88));
    EXPECT_EQ(status->geometry().bottom(), 799);
    EXPECT_EQ(status->width(), 1200);
    EXPECT_EQ(child<QPushButton>(window, "按钮1")->pos(), QPoint(456, 40));

    window.resize(400, 300);
    EXPECT_EQ(window.size(), QSize(810, 441));
    EXPECT_EQ(list->geometry(), QRect(16, 80, 704, 296));
    EXPECT_EQ(loadAll->pos(), QPoint(720, 88));
    EXPECT_GE(status->geometry().top(), list->geometry().bottom());
}

// Qt's own texts are Chinese, and the box is wide enough for its caption.
TEST(UserPaths, TheMessageBoxSpeaksChineseAndShowsItsWholeCaption) {
    Client client({{Control::按钮3, [](CommandContext& context) {
                        context.window.showMessageBox(literalText("该分享已失效"));
                    }}});
    client.window().show();
    QString button;
    int width = 0;
    int captionWidth = 0;
    client.runtime.setModalShownHook([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        button = box->button(QMessageBox::Ok)->text();
        width = box->width();
        captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->accept();
    });
    QTest::mouseClick(child<QPushButton>(client.window(), "按钮3"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return client.runtime.runningWorkers() == 0; }));

    EXPECT_EQ(button, utf8("确定"));
    EXPECT_GE(width, captionWidth + 160);
}

}  // namespace
}  // namespace quorrin::gui
