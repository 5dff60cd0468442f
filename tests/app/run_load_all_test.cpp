/*
 * Runs runLoadAll against a loopback server and the fake window and checks the whole walk. It
 * covers which pages are fetched and in what order, which rows reach the list, what is left in the
 * program state, the two status texts, and the notices and progress sent to the feedback. The page
 * count comes from the state's stored first page, the keyword from the edit box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_context.h"
#include "app/program_state.h"
#include "app/run_load_all.h"
#include "platform/text/literal.h"
#include "tests/app/fixtures/site_builder.h"
#include "tests/support/fake_window_runtime.h"
#include "tests/support/loopback_server.h"
#include "tests/support/recording_feedback.h"

namespace quorrin {
namespace {

using fixtures::resultPageUtf8;
using fixtures::SiteRow;
using testing::FakeWindowRuntime;

const Text kLoading = "\xD5\xFD\xD4\xDA\xBC\xD3\xD4\xD8\xD6\xD0";  // 正在加载中
const Text kLoadDone = "\xBC\xD3\xD4\xD8\xCD\xEA\xB3\xC9";         // 加载完成
const std::string kJueJiEncoded = "%E7%88%B5%E8%BF%B9";            // 爵迹 as UTF-8 escapes

// pagePath("abc", 2) gives "/search-all-abc-2/".
std::string pagePath(const std::string& encodedKeyword, int page) {
    return "/search-all-" + encodedKeyword + "-" + std::to_string(page) + "/";
}

// Page n holds a row "爵迹 n" and a row without the keyword.
std::string numberedPage(int n) {
    // Ids are padded from the page number, so page 3 lists 00000003 and 10000003.
    return resultPageUtf8({{"0000000" + std::to_string(n), "爵迹 " + std::to_string(n)},
                           {"1000000" + std::to_string(n), "其他 " + std::to_string(n)}});
}

struct LoadAllRun {
    FakeWindowRuntime window;
    testing::RecordingFeedback feedback;
    ProgramState state;

    void run(const std::string& siteBase) {
        CommandContext context{window, state, Text(siteBase), {}, feedback};
        runLoadAll(context);
    }
    std::vector<Text> titles() const {
        std::vector<Text> cells;
        // The first column holds the title of each listed row.
        for (const auto& row : window.rows()) {
            cells.push_back(row[0]);
        }
        return cells;
    }
    std::vector<Text> statusTexts() const {
        // Texts of all setControlText calls, in the order they were made.
        return window.textsOf(testing::RecordedCall::Kind::setControlText);
    }
};

TEST(RunLoadAll, FetchesEveryAnnouncedPageInOrderOverWinHttp) {
    LoopbackServer server;
    for (int n = 1; n <= 5; ++n) {
        server.reply(pagePath(kJueJiEncoded, n), okReply(numberedPage(n)));
    }
    LoadAllRun loadAll;
    // An empty result page that announces five pages sets how many pages are fetched.
    loadAll.state.firstPageHtml = literalText(resultPageUtf8({}, 5));
    loadAll.window.setText(Control::编辑框1, literalText("爵迹"));
    // The stale row must be gone: the list is cleared before the walk.
    loadAll.window.addRow({"stale", "", ""});
    loadAll.run(server.baseUrl());

    // Page 1 is fetched again, and every page goes through the WinHttp
    // fetch (its default agent), one after the other.
    EXPECT_EQ(server.requestTargets(),
              (std::vector<std::string>{pagePath(kJueJiEncoded, 1), pagePath(kJueJiEncoded, 2),
                                        pagePath(kJueJiEncoded, 3), pagePath(kJueJiEncoded, 4),
                                        pagePath(kJueJiEncoded, 5)}));
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_EQ(request.header("User-Agent"),
                  "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)");
    }
    // Only rows whose title has the keyword reach the list; the 其他 rows are left out.
    EXPECT_EQ(loadAll.titles(), (std::vector<Text>{literalText("爵迹 1"), literalText("爵迹 2"),
                                                   literalText("爵迹 3"), literalText("爵迹 4"),
                                                   literalText("爵迹 5")}));
    EXPECT_EQ(loadAll.state.pageCountText, "5");
    // The state keeps the titles of the last page fetched, the unlisted row included.
    EXPECT_EQ(loadAll.state.titles, (TextArray{literalText("爵迹 5"), literalText("其他 5")}));
    EXPECT_EQ(loadAll.statusTexts(), (std::vector<Text>{kLoading, kLoadDone}));
}

TEST(RunLoadAll, AFailedPageLeavesTheRowsOfTheOthers) {
    LoopbackServer server;
    server.reply(pagePath(kJueJiEncoded, 1), okReply(numberedPage(1)));
    ScriptedReply dropped = okReply(numberedPage(2));
    // dropAt 0 closes the connection before any byte of page 2 is sent.
    dropped.dropAt = 0;
    server.reply(pagePath(kJueJiEncoded, 2), dropped);
    server.reply(pagePath(kJueJiEncoded, 3), okReply(numberedPage(3)));
    LoadAllRun loadAll;
    loadAll.state.firstPageHtml = literalText(resultPageUtf8({}, 3));
    loadAll.window.setText(Control::编辑框1, literalText("爵迹"));
    loadAll.run(server.baseUrl());

    // Page 3 is still requested after page 2 fails.
    EXPECT_EQ(server.requestCount(), 3U);
    EXPECT_EQ(loadAll.titles(), (std::vector<Text>{literalText("爵迹 1"), literalText("爵迹 3")}));
    EXPECT_EQ(loadAll.statusTexts(), (std::vector<Text>{kLoading, kLoadDone}));
}

TEST(RunLoadAll, ANewKeywordGetsAsManyPagesAsTheLastSearchAnnounced) {
    LoopbackServer server;
    for (int n = 1; n <= 2; ++n) {
        // Each fetched page announces nine pages, but the walk stops after the two that the stored
        // first page announced.
        server.reply(pagePath("abc", n),
                     okReply(resultPageUtf8(
                         {{"2000000" + std::to_string(n), "abc " + std::to_string(n)}}, 9)));
    }
    LoadAllRun loadAll;
    loadAll.state.firstPageHtml = literalText(resultPageUtf8({}, 2));  // the old keyword's page
    loadAll.window.setText(Control::编辑框1, "abc");
    loadAll.run(server.baseUrl());

    EXPECT_EQ(server.requestTargets(),
              (std::vector<std::string>{pagePath("abc", 1), pagePath("abc", 2)}));
    EXPECT_EQ(loadAll.titles(), (std::vector<Text>{"abc 1", "abc 2"}));
    EXPECT_EQ(loadAll.state.pageCountText, "2");
}

TEST(RunLoadAll, BeforeAnySearchOnlyClearsTheListAndSaysDone) {
    LoopbackServer server;
    LoadAllRun loadAll;
    loadAll.window.addRow({"stale", "", ""});
    // No first page is stored, so the walk has no page count and nothing is fetched.
    loadAll.run(server.baseUrl());

    EXPECT_EQ(server.requestCount(), 0U);
    EXPECT_TRUE(loadAll.window.rows().empty());
    EXPECT_TRUE(loadAll.state.pageCountText.empty());
    EXPECT_EQ(loadAll.statusTexts(), (std::vector<Text>{kLoading, kLoadDone}));
}

// What the user is told beside the label: each page's trouble by its cause,
// then how many rows the walk listed over how many pages.
TEST(RunLoadAll, TellsWhichPagesFailedOrHeldNoRows) {
    LoopbackServer server;
    server.reply(pagePath(kJueJiEncoded, 1), okReply(numberedPage(1)));
    server.reply(pagePath(kJueJiEncoded, 2), ScriptedReply{responseBytes(404, {}, "gone")});
    server.reply(pagePath(kJueJiEncoded, 3), okReply("<html><body>maintenance</body></html>"));
    server.reply(pagePath(kJueJiEncoded, 4), okReply(numberedPage(4)));
    // Page 5 breaks off ten bytes into its body.
    const std::string page5 = numberedPage(5);
    ScriptedReply cut = okReply(page5);
    // The reply's bytes are head then body, so their length minus the body's is the head's length;
    // adding 10 cuts the connection ten bytes into the body.
    cut.dropAt = cut.bytes.size() - page5.size() + 10;
    server.reply(pagePath(kJueJiEncoded, 5), cut);
    LoadAllRun loadAll;
    loadAll.window.setText(Control::编辑框1, literalText("爵迹"));
    // The text 第1/5页 alone is enough for a page count of five.
    loadAll.state.firstPageHtml = literalText("第1/5页");
    loadAll.run(server.baseUrl());

    std::vector<CommandNotice> expected{
        CommandNotice(NoticeKind::pageFailed, 2, "404 Not Found"),
        CommandNotice(NoticeKind::pageWithoutRows, 3),
        CommandNotice(NoticeKind::pageIncomplete, 5, literalText("连接中途断开")),
        CommandNotice(NoticeKind::finished)};
    // Pages 1 and 4 each list one keyword row; pages counts all five walked, failed ones included.
    expected.back().rows = 2;
    expected.back().pages = 5;
    // Pages 1 and 4 loaded fine and get no notice.
    EXPECT_EQ(loadAll.feedback.notices(), expected);
    // Progress is reported for every page, whatever its outcome.
    EXPECT_EQ(
        loadAll.feedback.pages(),
        (std::vector<std::string>{"page 1/5", "page 2/5", "page 3/5", "page 4/5", "page 5/5"}));
    EXPECT_EQ(loadAll.statusTexts(), (std::vector<Text>{kLoading, kLoadDone}));
}

TEST(RunLoadAll, WithTheSiteDownEveryPageIsReportedFailed) {
    LoadAllRun loadAll;
    loadAll.state.firstPageHtml = literalText("第1/2页");
    // Nothing listens on that port, so every fetch fails to connect.
    loadAll.run("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));

    const std::vector<CommandNotice> notices = loadAll.feedback.notices();
    ASSERT_EQ(notices.size(), 3U);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const CommandNotice& notice = notices[static_cast<std::size_t>(page - 1)];
        EXPECT_EQ(notice.kind, NoticeKind::pageFailed);
        EXPECT_EQ(notice.page, page);
        // Each failure carries some detail, whatever its wording.
        EXPECT_FALSE(notice.detail.empty());
    }
    EXPECT_EQ(notices[2].kind, NoticeKind::finished);
    EXPECT_EQ(notices[2].rows, 0);
}

TEST(RunLoadAll, BeforeAnySearchItSaysThereAreNoPages) {
    LoadAllRun loadAll;
    loadAll.run("http://127.0.0.1:1");

    // Without a stored first page only noPages is sent, with no finished notice; the status label
    // still goes through both texts.
    EXPECT_EQ(loadAll.feedback.kinds(), (std::vector<NoticeKind>{NoticeKind::noPages}));
    EXPECT_EQ(loadAll.statusTexts(), (std::vector<Text>{kLoading, kLoadDone}));
}

}  // namespace
}  // namespace quorrin
