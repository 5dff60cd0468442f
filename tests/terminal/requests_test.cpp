#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_context.h"
#include "app/program_state.h"
#include "app/run_load_all.h"
#include "app/run_resolve_download.h"
#include "app/run_search.h"
#include "platform/text/literal.h"
#include "tests/app/fixtures/site_builder.h"
#include "tests/support/fake_window_runtime.h"
#include "tests/support/loopback_server.h"
#include "tests/terminal/program_process.h"

// quorrin-search puts on the wire exactly what the client's commands put
// there when a user searches, loads all pages and resolves a row.
namespace quorrin {
namespace {

using fixtures::detailPageUtf8;
using fixtures::linkPageUtf8;
using fixtures::resultPageUtf8;
using testing::FakeWindowRuntime;

constexpr char kKeyword[] = "爵迹 原声";
constexpr char kTitle[] = "爵迹 原声 第三页";

// Three result pages for the keyword (percent-encoded as the commands send
// it); the title to resolve is on page 3 only.
void serveSite(LoopbackServer& server) {
    const std::string path = "/search-all-%E7%88%B5%E8%BF%B9%20%E5%8E%9F%E5%A3%B0-";
    server.reply(path + "1/", okReply(resultPageUtf8({{"00000001", "爵迹 原声 一"}}, 3)));
    server.reply(path + "2/", okReply(resultPageUtf8({{"00000002", "爵迹 原声 二"}})));
    server.reply(path + "3/", okReply(resultPageUtf8({{"00000003", kTitle}})));
    server.reply("/fileview00000003", okReply(detailPageUtf8(server.url("/s/3"))));
    server.reply("/s/3", okReply(linkPageUtf8(std::string(kTitle) + " 下载")));
}

std::vector<std::string> rawRequests(const LoopbackServer& server, std::size_t from) {
    std::vector<std::string> raw;
    const std::vector<RecordedRequest> requests = server.requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        raw.push_back(requests[i].raw);
    }
    return raw;
}

TEST(Requests, AreThoseOfTheCommandsByteForByte) {
    LoopbackServer server;
    serveSite(server);

    const testing::ProgramEnd end =
        testing::runProgram({"--site", server.baseUrl(), "--resolve", kTitle, kKeyword});
    ASSERT_EQ(end.exitStatus, 0) << end.err;
    const std::vector<std::string> fromProgram = rawRequests(server, 0);

    // The same clicks on the client's commands, on the recording window.
    FakeWindowRuntime window;
    window.setText(Control::编辑框1, literalText(kKeyword));
    ProgramState state;
    CommandContext context{window, state, Text(server.baseUrl()), {}};
    runSearch(context);
    runLoadAll(context);
    window.selectRow(2);
    ASSERT_EQ(window.cellText(2, 0), literalText(kTitle));
    runResolveDownload(context);
    const std::vector<std::string> fromCommands = rawRequests(server, fromProgram.size());

    // Search, load-all's three pages, resolve's three pages, detail, share.
    EXPECT_EQ(fromProgram.size(), 9U);
    EXPECT_EQ(fromProgram, fromCommands);
}

}  // namespace
}  // namespace quorrin
