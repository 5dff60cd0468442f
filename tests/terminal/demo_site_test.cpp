#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "demo/catalog.h"
#include "demo/server.h"
#include "tests/terminal/program_process.h"

// quorrin-search against the demo site: every page in order, and the
// download address of a valid share, an expired one and one on page 3.
namespace quorrin {
namespace {

using testing::ProgramEnd;
using testing::runProgram;

// The demo site in this process, with the request lines it answered.
class DemoSite : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start(0, [this](const std::string& requestLine) {
            const std::lock_guard lock(mutex_);
            requestLines_.push_back(requestLine);
        }));
    }

    ProgramEnd run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--site", server_.baseUrl()});
        return runProgram(args);
    }
    [[nodiscard]] std::string base() const { return server_.baseUrl(); }
    [[nodiscard]] std::vector<std::string> requestLines() {
        const std::lock_guard lock(mutex_);
        return requestLines_;
    }

  private:
    demo::Server server_;
    std::mutex mutex_;
    std::vector<std::string> requestLines_;
};

// The catalog's rows of `page` that hold the keyword, as TSV lines.
std::string listedTsv(const std::string& keyword, int page) {
    std::string lines;
    for (const demo::Share& share : demo::sharesOnPage(keyword, page)) {
        if (share.title.find(keyword) != std::string::npos) {
            lines += share.title + "\t" + share.sharer + "\t" + share.shareTime + "\t" +
                     std::to_string(page) + "\n";
        }
    }
    return lines;
}

TEST_F(DemoSite, AllListsTheRowsOfEveryPageInPageOrder) {
    const ProgramEnd end = run({"--all", "--format", "tsv", "测试#3"});

    std::string expected = "title\tsharer\tshareTime\tpage\n";
    for (int page = 1; page <= 3; ++page) {
        expected += listedTsv("测试#3", page);
    }
    EXPECT_EQ(end.out, expected);
    EXPECT_EQ(end.exitStatus, 0) << end.err;
    // The search's page 1, then load-all's pages 1 to 3.
    EXPECT_EQ(requestLines(), (std::vector<std::string>{
                                  "GET /search-all-%E6%B5%8B%E8%AF%95%233-1/ HTTP/1.1",
                                  "GET /search-all-%E6%B5%8B%E8%AF%95%233-1/ HTTP/1.1",
                                  "GET /search-all-%E6%B5%8B%E8%AF%95%233-2/ HTTP/1.1",
                                  "GET /search-all-%E6%B5%8B%E8%AF%95%233-3/ HTTP/1.1",
                              }));
}

TEST_F(DemoSite, WithoutAllListsTheFirstPageOnly) {
    const ProgramEnd end = run({"--format", "tsv", "测试#3"});

    EXPECT_EQ(end.out, "title\tsharer\tshareTime\tpage\n" + listedTsv("测试#3", 1));
    EXPECT_EQ(end.exitStatus, 0) << end.err;
}

struct ResolveCase {
    std::string name;
    int page;   // the demo page of the share
    int index;  // its place on the page, from 0; every seventh share has expired
    bool valid;
    int exitStatus;
};

class DemoResolve : public DemoSite, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(DemoResolve, PrintsTheAddressAndWhetherTheShareIsValid) {
    const ResolveCase& c = GetParam();
    const demo::Share share =
        demo::sharesOnPage("爵迹", c.page).at(static_cast<std::size_t>(c.index));
    ASSERT_EQ(share.expired, !c.valid);

    const ProgramEnd end = run({"--resolve", share.title, "爵迹"});

    EXPECT_EQ(end.out, "{\"title\":\"" + share.title + "\",\"page\":" + std::to_string(c.page) +
                           ",\"address\":\"" + base() + "/s/" + share.fileId +
                           "\",\"valid\":" + (c.valid ? "true" : "false") + "}\n");
    EXPECT_EQ(end.exitStatus, c.exitStatus) << end.err;
    // Search, load-all's five pages, then resolve's walk up to the share's
    // page and on to its detail and download pages.
    std::vector<std::string> walk;
    for (int page = 1; page <= c.page; ++page) {
        walk.push_back("GET /search-all-%E7%88%B5%E8%BF%B9-" + std::to_string(page) + "/ HTTP/1.1");
    }
    walk.push_back("GET /fileview" + share.fileId + " HTTP/1.1");
    walk.push_back("GET /s/" + share.fileId + " HTTP/1.1");
    const std::vector<std::string> lines = requestLines();
    ASSERT_GE(lines.size(), 6 + walk.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 6 + walk.size()), walk);
}

INSTANTIATE_TEST_SUITE_P(Shares, DemoResolve,
                         ::testing::Values(ResolveCase{"validOnPage1", 1, 0, true, 0},
                                           ResolveCase{"expired", 1, 6, false, 1},
                                           ResolveCase{"onPage3Only", 3, 1, true, 0}),
                         [](const ::testing::TestParamInfo<ResolveCase>& info) {
                             return info.param.name;
                         });

TEST_F(DemoSite, ResolveOfATitleNotListedPrintsNothing) {
    const ProgramEnd end = run({"--resolve", "爵迹 第9页-1 不存在.mp4", "爵迹"});

    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.exitStatus, 1);
    EXPECT_NE(end.err.find("在5页结果中没有找到所选标题"), std::string::npos) << end.err;
}

}  // namespace
}  // namespace quorrin
