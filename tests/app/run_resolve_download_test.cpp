/*
 * Drives runResolveDownload end to end against a LoopbackServer that answers scripted result,
 * detail and share pages by request path, with a FakeWindowRuntime in place of the window and
 * RecordingFeedback collecting notices. Each test builds a ResolveRun, scripts replies, lists rows
 * and selects one, then calls run, which stores the page count as text and invokes the command.
 * Result pages are requested in order, and the title is looked for on each. Where it is found, the
 * detail page and then the share page are fetched, and the walk stops at the first share page that
 * names the title. Assertions read the request targets in order, the label texts, the message
 * boxes and the linkText captured when the link window opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_context.h"
#include "app/program_state.h"
#include "app/run_resolve_download.h"
#include "platform/text/literal.h"
#include "tests/app/fixtures/site_builder.h"
#include "tests/support/fake_window_runtime.h"
#include "tests/support/loopback_server.h"
#include "tests/support/recording_feedback.h"

namespace quorrin {
namespace {

using fixtures::detailPageUtf8;
using fixtures::linkPageUtf8;
using fixtures::resultPageUtf8;
using fixtures::SiteRow;
using testing::FakeWindowRuntime;
using testing::RecordedCall;
using testing::RecordingFeedback;

// Expected label and message texts are written as bytes, the form in which the window records
// them.
const Text kResolving = "\xD5\xFD\xD4\xDA\xBB\xF1\xC8\xA1\xD6\xD0";        // 正在获取中
const Text kResolveDone = "\xBB\xF1\xC8\xA1\xCD\xEA\xB3\xC9";              // 获取完成
const Text kExpired = "\xB8\xC3\xB7\xD6\xCF\xED\xD2\xD1\xCA\xA7\xD0\xA7";  // 该分享已失效

// Path of result page `page` for the keyword "abc" that the constructor puts in the field;
// scripted replies and expected targets must both use this form.
std::string pagePath(int page) {
    return "/search-all-abc-" + std::to_string(page) + "/";
}

// What a run left behind: the window's calls and the server's requests.
struct ResolveRun {
    // Every request the command makes lands here, because run passes this server's base address as
    // the site base.
    LoopbackServer server;
    FakeWindowRuntime window;
    RecordingFeedback feedback;
    ProgramState state;
    std::vector<Text> linkTextsShown;  // linkText each time the link window opened

    // The modal hook reads state.linkText while the link window is open, so each opening is
    // recorded on its own, in order.
    ResolveRun() {
        window.setText(Control::编辑框1, "abc");
        window.onModalWindow([this](ModalWindowId) { linkTextsShown.push_back(state.linkText); });
    }
    // Rows get empty sharer and time cells; `selected` is a row index, and -1 leaves no row
    // selected.
    void listRows(const std::vector<std::string>& titles, int selected) {
        for (const std::string& title : titles) {
            window.addRow({literalText(title), "", ""});
        }
        window.selectRow(selected);
    }
    // The command reads the page count from state as decimal text, not as a number.
    void run(int pages) {
        state.pageCountText = Text(std::to_string(pages));
        CommandContext context{window, state, Text(server.baseUrl()), {}, feedback};
        runResolveDownload(context);
    }
    std::vector<std::string> targets() const { return server.requestTargets(); }
    std::vector<Text> statusTexts() const {
        return window.textsOf(RecordedCall::Kind::setControlText);
    }
    std::vector<Text> messages() const {
        return window.textsOf(RecordedCall::Kind::showMessageBox);
    }
    // A share page at /s/<id> naming `title`, and the detail page leading to it.
    void share(const std::string& fileId, const std::string& pageText) {
        // The detail page carries the share's absolute address on this server, which the command
        // fetches next; the share page's text decides whether the share counts as still valid.
        server.reply("/fileview" + fileId, okReply(detailPageUtf8(server.url("/s/" + fileId))));
        server.reply("/s/" + fileId, okReply(linkPageUtf8(pageText)));
    }
};

TEST(RunResolveDownload, WalksToThePageThatHoldsTheTitleAndShowsTheAddress) {
    ResolveRun r;
    r.server.reply(pagePath(1), okReply(resultPageUtf8({{"aaaaaaa1", "abc 其他"}})));
    r.server.reply(pagePath(2), okReply(resultPageUtf8({{"aaaaaaa2", "abc 别的"}})));
    r.server.reply(
        pagePath(3),
        okReply(resultPageUtf8({{"aaaaaaa3", "abc 前一个"}, {"5a5b5c5d", "abc 爵迹 原声"}})));
    r.share("5a5b5c5d", "abc 爵迹 原声 免费下载");
    // Row 1 is selected, so the title sought is the second one; on page 3 only the row with that
    // title leads to a detail request.
    r.listRows({"abc 前一个", "abc 爵迹 原声"}, 1);
    // Four pages are announced, but page 4 is never requested because the share reached from page
    // 3 names the title.
    r.run(4);

    EXPECT_EQ(r.targets(), (std::vector<std::string>{pagePath(1), pagePath(2), pagePath(3),
                                                     "/fileview5a5b5c5d", "/s/5a5b5c5d"}));
    EXPECT_EQ(r.state.selectedTitle, literalText("abc 爵迹 原声"));
    EXPECT_EQ(r.state.fileId, "5a5b5c5d");
    // linkText is the share page's address, not the detail page's.
    EXPECT_EQ(r.linkTextsShown, (std::vector<Text>{Text(r.server.url("/s/5a5b5c5d"))}));
    EXPECT_TRUE(r.messages().empty());
    // Once the link window has closed the label says the command is over.
    EXPECT_EQ(r.statusTexts(), (std::vector<Text>{kResolving, kResolveDone}));
}

TEST(RunResolveDownload, AnExpiredShareIsReportedAndTheNextPageTried) {
    ResolveRun r;
    r.server.reply(pagePath(1), okReply(resultPageUtf8({{"11111111", "abc 电影"}})));
    r.server.reply(pagePath(2), okReply(resultPageUtf8({{"22222222", "abc 电影"}})));
    // This share page lacks the title, so the share counts as expired: one message box, then page
    // 2 is walked.
    r.share("11111111", "分享的文件已经被取消了");
    r.share("22222222", "abc 电影");
    r.listRows({"abc 电影"}, 0);
    r.run(2);

    EXPECT_EQ(r.targets(),
              (std::vector<std::string>{pagePath(1), "/fileview11111111", "/s/11111111",
                                        pagePath(2), "/fileview22222222", "/s/22222222"}));
    EXPECT_EQ(r.messages(), (std::vector<Text>{kExpired}));
    EXPECT_EQ(r.linkTextsShown, (std::vector<Text>{Text(r.server.url("/s/22222222"))}));
    EXPECT_EQ(r.statusTexts(), (std::vector<Text>{kResolving, kResolveDone}));
}

// The selection is checked before any request, yet both label texts are still written.
TEST(RunResolveDownload, WithoutASelectionNothingIsFetched) {
    ResolveRun r;
    r.server.reply(pagePath(1), okReply(resultPageUtf8({{"11111111", "abc 电影"}})));
    r.share("11111111", "abc 电影");
    r.listRows({"abc 电影"}, -1);
    r.run(3);

    EXPECT_EQ(r.server.requestCount(), 0U);
    EXPECT_TRUE(r.linkTextsShown.empty());
    EXPECT_EQ(r.statusTexts(), (std::vector<Text>{kResolving, kResolveDone}));
    EXPECT_EQ(r.feedback.kinds(), (std::vector<NoticeKind>{NoticeKind::noSelection}));
}

TEST(RunResolveDownload, BeforeAnySearchThereAreNoPagesToWalk) {
    ResolveRun r;
    r.listRows({"abc 电影"}, 0);
    // An empty count, as before any search, leaves nothing to walk; the context is built by hand
    // here because run would overwrite the count.
    r.state.pageCountText = Text();
    CommandContext context{r.window, r.state, Text(r.server.baseUrl()), {}, r.feedback};
    runResolveDownload(context);

    EXPECT_EQ(r.server.requestCount(), 0U);
    EXPECT_EQ(r.statusTexts(), (std::vector<Text>{kResolving, kResolveDone}));
    EXPECT_EQ(r.feedback.kinds(), (std::vector<NoticeKind>{NoticeKind::noPages}));
}

TEST(RunResolveDownload, ASelectionChangedMidWayIsLookedForOnLaterPages) {
    ResolveRun r;
    r.server.reply(pagePath(1), okReply(resultPageUtf8({{"11111111", "abc 一"}})));
    r.server.reply(pagePath(2), okReply(resultPageUtf8({{"22222222", "abc 二"}})));
    r.share("11111111", "expired");
    r.share("22222222", "abc 二");
    r.listRows({"abc 一", "abc 二"}, 0);
    // The user picks the other row while the expired-share message is up.
    r.window.onMessageBox([&r](const Text&, const Text&) { r.window.selectRow(1); });
    r.run(2);

    // selectedTitle follows the row picked while the message box was up, so page 2's row with that
    // title is the one followed.
    EXPECT_EQ(r.state.selectedTitle, literalText("abc 二"));
    EXPECT_EQ(r.linkTextsShown, (std::vector<Text>{Text(r.server.url("/s/22222222"))}));
}

TEST(RunResolveDownload, AQuotePlaceholderInTheTitleLeavesTheFileIdEmpty) {
    ResolveRun r;
    // The title holds "#引号"; the page holds it as it stands, but the
    // file-view marker looks for a double quote in its place.
    r.server.reply(pagePath(1), okReply(resultPageUtf8({{"11111111", "abc #引号x"}})));
    // An empty fragment gives an empty id, so the request goes to the bare /fileview path, whose
    // detail page carries no address.
    r.server.reply("/fileview", okReply(detailPageUtf8("")));
    r.listRows({"abc #引号x"}, 0);
    r.run(1);

    EXPECT_TRUE(r.state.fileviewFragment.empty());
    EXPECT_TRUE(r.state.fileId.empty());
    EXPECT_EQ(r.targets(), (std::vector<std::string>{pagePath(1), "/fileview"}));
    // No address, so no share's page came: a failure on the way, not an
    // expired share.
    EXPECT_TRUE(r.messages().empty());
    EXPECT_EQ(r.feedback.kinds(), (std::vector<NoticeKind>{NoticeKind::noDownloadAddress}));
}

TEST(RunResolveDownload, ADownloadAddressThatIsNotWebIsNotFetched) {
    ResolveRun r;
    r.server.reply(pagePath(1), okReply(resultPageUtf8({{"11111111", "abc 电影"}})));
    // A file: address is stored in state but never requested, and it is reported as a missing
    // download address with the address as the notice detail.
    r.server.reply("/fileview11111111", okReply(detailPageUtf8("file:///etc/passwd")));
    r.listRows({"abc 电影"}, 0);
    r.run(1);

    EXPECT_EQ(r.targets(), (std::vector<std::string>{pagePath(1), "/fileview11111111"}));
    EXPECT_EQ(r.state.downloadAddress, "file:///etc/passwd");
    EXPECT_TRUE(r.state.linkPageHtml.empty());
    EXPECT_TRUE(r.linkTextsShown.empty());
    EXPECT_TRUE(r.messages().empty());
    EXPECT_EQ(r.feedback.notices(), (std::vector<CommandNotice>{CommandNotice(
                                        NoticeKind::noDownloadAddress, 1, "file:///etc/passwd")}));
}

// A page on the way to a share that does not arrive is that failure, told
// with the fetch's own text or status; the walk goes on as for an expired
// share, and the message box stays for a share's page without the title.
TEST(RunResolveDownload, AFailedFetchOnTheWayIsReportedAndTheNextPageTried) {
    ResolveRun r;
    r.server.reply(pagePath(1), okReply(resultPageUtf8({{"11111111", "abc 电影"}})));
    // A 404 on the detail page ends this page's attempt, and its status line becomes the notice
    // detail.
    r.server.reply("/fileview11111111", ScriptedReply{responseBytes(404, {}, "")});
    r.server.reply(pagePath(2), okReply(resultPageUtf8({{"22222222", "abc 电影"}})));
    // Nothing listens on this port, so the share fetch fails on connecting and /s/2 never reaches
    // the server.
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/s/2";
    r.server.reply("/fileview22222222", okReply(detailPageUtf8(unreachable)));
    r.listRows({"abc 电影"}, 0);
    r.run(2);

    EXPECT_EQ(r.targets(), (std::vector<std::string>{pagePath(1), "/fileview11111111", pagePath(2),
                                                     "/fileview22222222"}));
    EXPECT_TRUE(r.messages().empty());
    const std::vector<CommandNotice> notices = r.feedback.notices();
    ASSERT_EQ(notices.size(), 2U);
    EXPECT_EQ(notices[0], CommandNotice(NoticeKind::shareFetchFailed, 1, "404 Not Found"));
    EXPECT_EQ(notices[1].kind, NoticeKind::shareFetchFailed);
    EXPECT_EQ(notices[1].page, 2);
    // The fetch's own numbered failure text: nothing listens there.
    EXPECT_EQ(notices[1].detail.view().substr(0, 1), "7");
    EXPECT_EQ(r.statusTexts(), (std::vector<Text>{kResolving, kResolveDone}));
}

TEST(RunResolveDownload, AfterASearchWithoutLoadAllThePagesItAnnouncesAreWalked) {
    ResolveRun r;
    r.server.reply(pagePath(1), okReply(resultPageUtf8({{"aaaaaaa1", "abc 其他"}})));
    r.server.reply(pagePath(2), okReply(resultPageUtf8({{"aaaaaaa2", "abc 别的"}})));
    r.listRows({"abc 电影"}, 0);
    // No count is stored, only a first page whose pager announces two pages; the command takes the
    // count from that HTML.
    r.state.firstPageHtml = literalText("<span>第1/2页</span>");
    CommandContext context{r.window, r.state, Text(r.server.baseUrl()), {}, r.feedback};
    runResolveDownload(context);

    EXPECT_EQ(r.targets(), (std::vector<std::string>{pagePath(1), pagePath(2)}));
    // Counting the pages is load-all's to store.
    EXPECT_TRUE(r.state.pageCountText.empty());
    EXPECT_EQ(r.feedback.kinds(), (std::vector<NoticeKind>{NoticeKind::titleNotFound}));
    // Each page is labelled with its number out of the announced total.
    EXPECT_EQ(r.feedback.pages(), (std::vector<std::string>{"page 1/2", "page 2/2"}));
}

}  // namespace
}  // namespace quorrin
