/*
 * Checks the exit status quorrin-search ends with, and what it writes, in two ways. ExitStatus
 * runs the program as a child process against a LoopbackServer that each case scripts. It swaps
 * the BASE and DOWN placeholders for real addresses, then compares the status, the standard output
 * and a piece of standard error. ExitPrecedence calls terminal::exitStatusOf directly on a
 * SessionResult built from each case. This pins down which status wins when one session saw rows,
 * several notices, shares and an interrupt together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/terminal/exit_status.h"
#include "tests/app/fixtures/site_builder.h"
#include "tests/support/loopback_server.h"
#include "tests/terminal/program_process.h"

// The exit status of quorrin-search for each way a run can end, and the
// message that goes with it on standard error.
namespace quorrin {
namespace {

using fixtures::resultPageUtf8;
using testing::ProgramEnd;
using testing::runProgram;

// The path the program asks for to get page N of keyword abc; for example, page 2 gives
// "/search-all-abc-2/".
std::string pagePath(int page) {
    return "/search-all-abc-" + std::to_string(page) + "/";
}

struct ExitCase {
    std::string name;
    // Scripts the server's replies; it is left empty for cases that end before any request or that
    // use DOWN, so the server then has no replies set.
    std::function<void(LoopbackServer&)> site;
    // "BASE" stands for the site's base address, "DOWN" for one where
    // nothing listens.
    std::vector<std::string> args;
    int exitStatus;
    std::string out;
    // Only needs to appear somewhere in standard error; an empty value would match at position 0,
    // so each case names a non-empty piece.
    std::string errHolds;
};

class ExitStatus : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatus, EndsWithTheStatusAndSaysWhy) {
    const ExitCase& c = GetParam();
    // A server is made for every case, even one whose arguments never name it.
    LoopbackServer server;
    if (c.site) {
        c.site(server);
    }
    // Copied because GetParam gives a const case, and the placeholders are replaced in place.
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
        if (arg == "BASE") {
            arg = server.baseUrl();
        } else if (arg == "DOWN") {
            // Used by the siteDown case, whose first page fetch then fails with status 2.
            arg = "http://127.0.0.1:" + std::to_string(closedLoopbackPort());
        }
    }

    const ProgramEnd end = runProgram(args);

    // Streaming end.err means a wrong status also shows the program's own message.
    EXPECT_EQ(end.exitStatus, c.exitStatus) << end.err;
    EXPECT_EQ(end.out, c.out);
    EXPECT_NE(end.err.find(c.errHolds), std::string::npos) << end.err;
}

// The sharer and date come from what resultPageUtf8 fills in when a row gives only an id and a
// title.
const std::string kRowOfPage1 =
    "{\"title\":\"abc 一\",\"sharer\":\"甲\",\"shareTime\":\"2016-01-01\",\"page\":1}\n";
const std::string kRowOfPage3 =
    "{\"title\":\"abc 三\",\"sharer\":\"甲\",\"shareTime\":\"2016-01-01\",\"page\":3}\n";

// The 3 passed for page 1 is its page count, so --all goes on to fetch pages 2 and 3; page 3's
// rows still print after page 2 fails.
void threePagesWithoutPage2(LoopbackServer& server) {
    server.reply(pagePath(1), okReply(resultPageUtf8({{"00000001", "abc 一"}}, 3)));
    server.reply(pagePath(3), okReply(resultPageUtf8({{"00000003", "abc 三"}})));
    // Page 2 is not there: the server answers 404.
}

// Statuses traced: 0 when rows are listed, 1 when pages answer but no title holds the keyword, 2
// when a page cannot be fetched, and 64 for bad arguments, which are rejected before any request.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExitStatus,
    ::testing::Values(
        ExitCase{"rowsFound",
                 [](LoopbackServer& server) {
                     // No page count is given, so the single page is all there is and the tail
                     // reads "1页，1行".
                     server.reply(pagePath(1), okReply(resultPageUtf8({{"00000001", "abc 一"}})));
                 },
                 {"--site", "BASE", "abc"},
                 0,
                 kRowOfPage1,
                 "完成：1页，1行"},
        ExitCase{"nothingFound",
                 [](LoopbackServer& server) {
                     // The page has a row, but "xyz" lacks "abc", so nothing is listed and the
                     // status is 1.
                     server.reply(pagePath(1), okReply(resultPageUtf8({{"00000001", "xyz"}})));
                 },
                 {"--site", "BASE", "abc"},
                 1,
                 "",
                 "有结果，但没有标题含有关键字"},
        ExitCase{"siteDown", {}, {"--site", "DOWN", "abc"}, 2, "", "第1页无法获取"},
        ExitCase{"pageFailedKeepsTheOtherPages",
                 threePagesWithoutPage2,
                 {"--all", "--site", "BASE", "abc"},
                 2,
                 kRowOfPage1 + kRowOfPage3,
                 "第2页无法获取：404 Not Found"},
        ExitCase{"unknownOption", {}, {"--colour", "abc"}, 64, "", "unknown option: --colour"},
        ExitCase{"missingKeyword", {}, {"--all"}, 64, "", "missing keyword"},
        ExitCase{
            "keywordOutsideCodePage936", {}, {"😀"}, 64, "", "cannot be written in code page 936"},
        ExitCase{
            "siteNotWeb", {}, {"--site", "file:///etc", "abc"}, 64, "", "http or https address"},
        ExitCase{"unknownFormat", {}, {"--format", "xml", "abc"}, 64, "", "unknown format: xml"}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// Which outcome wins when a session saw several.
struct PrecedenceCase {
    std::string name;
    terminal::SearchMode mode;
    // One listed row stands for any number of rows.
    bool listedRows;
    std::vector<NoticeKind> notices;
    std::vector<bool> shares;  // valid, in order
    // Passed to exitStatusOf as its third argument, apart from any stopped notice.
    bool interrupted;
    int exitStatus;
};

class ExitPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(ExitPrecedence, PicksTheStatus) {
    const PrecedenceCase& c = GetParam();
    terminal::SessionResult result;
    if (c.listedRows) {
        // A single row on page 1 is enough, because only whether rows exist is tested.
        result.rows.push_back({{"abc", "", ""}, 1});
    }
    for (const NoticeKind kind : c.notices) {
        // Each notice carries only its kind here, which is all the precedence depends on.
        result.notices.emplace_back(kind);
    }
    for (const bool valid : c.shares) {
        // Every share uses the same title, page and address; only its valid flag varies.
        result.shares.push_back({"abc", 1, "http://x/s/1", valid});
    }
    EXPECT_EQ(terminal::exitStatusOf(result, c.mode, c.interrupted), c.exitStatus);
}

using terminal::SearchMode;

// Traced order: rows with a failed or cut-short page give 2; a page without rows gives 1. In
// resolve mode, one valid share gives 0 even after a failed page or an expired share. An expired
// share alone or no download address gives 1, and an unreachable share gives 2. An interrupt gives
// 130 even with rows listed.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ExitPrecedence,
    ::testing::Values(PrecedenceCase{"rowsButAPageFailed",
                                     SearchMode::allPages,
                                     true,
                                     {NoticeKind::pageFailed},
                                     {},
                                     false,
                                     2},
                      PrecedenceCase{"rowsButAPageCutShort",
                                     SearchMode::allPages,
                                     true,
                                     {NoticeKind::pageIncomplete},
                                     {},
                                     false,
                                     2},
                      PrecedenceCase{"pageWithoutRows",
                                     SearchMode::firstPage,
                                     false,
                                     {NoticeKind::pageWithoutRows},
                                     {},
                                     false,
                                     1},
                      PrecedenceCase{"resolvedAfterAFailedPage",
                                     SearchMode::resolve,
                                     true,
                                     {NoticeKind::pageFailed, NoticeKind::resolved},
                                     {true},
                                     false,
                                     0},
                      PrecedenceCase{"expiredThenResolved",
                                     SearchMode::resolve,
                                     true,
                                     {NoticeKind::shareExpired, NoticeKind::resolved},
                                     {false, true},
                                     false,
                                     0},
                      PrecedenceCase{"expiredOnly",
                                     SearchMode::resolve,
                                     true,
                                     {NoticeKind::shareExpired},
                                     {false},
                                     false,
                                     1},
                      PrecedenceCase{"shareUnreachable",
                                     SearchMode::resolve,
                                     true,
                                     {NoticeKind::shareFetchFailed},
                                     {},
                                     false,
                                     2},
                      PrecedenceCase{"noDownloadAddress",
                                     SearchMode::resolve,
                                     true,
                                     {NoticeKind::noDownloadAddress},
                                     {},
                                     false,
                                     1},
                      PrecedenceCase{"interruptedWithRows",
                                     SearchMode::allPages,
                                     true,
                                     {NoticeKind::stopped},
                                     {},
                                     true,
                                     130}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorrin
