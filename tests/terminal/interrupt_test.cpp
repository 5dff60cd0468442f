#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/app/fixtures/site_builder.h"
#include "tests/support/loopback_server.h"
#include "tests/terminal/program_process.h"

// Ctrl-C while --all waits for a slow page: the fetch is cancelled, the
// rows of the pages before it are printed, and the status says so.
namespace quorrin {
namespace {

using fixtures::resultPageUtf8;
using testing::ProgramEnd;
using testing::ProgramProcess;

TEST(Interrupt, StopsTheWalkAndPrintsTheRowsSoFar) {
    LoopbackServer server;
    server.reply("/search-all-abc-1/", okReply(resultPageUtf8({{"00000001", "abc 一"}}, 3)));
    server.reply("/search-all-abc-2/", okReply(resultPageUtf8({{"00000002", "abc 二"}})));
    ScriptedReply slow = okReply(resultPageUtf8({{"00000003", "abc 三"}}));
    slow.delay = std::chrono::seconds(60);
    server.reply("/search-all-abc-3/", slow);

    ProgramProcess program({"--all", "--site", server.baseUrl(), "abc"});
    // The search's page, then load-all's pages 1, 2 and the slow 3.
    ASSERT_TRUE(server.waitForRequests(4, std::chrono::seconds(30)));
    program.interrupt();
    // Far less than the slow page's delay: the fetch did not wait it out.
    const ProgramEnd end = program.wait(std::chrono::seconds(10));

    EXPECT_EQ(end.exitStatus, 130) << end.err;
    EXPECT_EQ(end.out,
              "{\"title\":\"abc 一\",\"sharer\":\"甲\",\"shareTime\":\"2016-01-01\",\"page\":1}\n"
              "{\"title\":\"abc 二\",\"sharer\":\"甲\",\"shareTime\":\"2016-01-01\",\"page\":2}\n");
    EXPECT_NE(end.err.find("已停止"), std::string::npos) << end.err;
    EXPECT_EQ(server.requestCount(), 4U);
}

}  // namespace
}  // namespace quorrin
