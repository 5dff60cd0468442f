#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stop_token>
#include <string>
#include <vector>

#include "app/terminal/search_program.h"
#include "demo/server.h"

// What a person at a terminal sees, which a child process with pipes never
// shows: the progress line and the default table. The program runs in this
// process against the demo site.
namespace quorrin::terminal {
namespace {

struct Seen {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

class AtATerminal : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(site_.start(0)); }

    Seen run(std::vector<std::string> args, bool outIsTerminal, bool errIsTerminal) {
        args.insert(args.begin(), {"--site", site_.baseUrl()});
        std::ostringstream out;
        std::ostringstream err;
        Seen seen;
        seen.exitStatus = runSearchProgram(args, {out, err, outIsTerminal, errIsTerminal},
                                           "http://127.0.0.1:1", std::stop_token());
        seen.out = out.str();
        seen.err = err.str();
        return seen;
    }

  private:
    demo::Server site_;
};

constexpr char kWipe[] = "\r\x1b[K";

TEST_F(AtATerminal, AllShowsAProgressLineThatEachMessageWipes) {
    const Seen seen = run({"--all", "测试#3"}, false, true);

    EXPECT_EQ(seen.exitStatus, 0);
    // The search and load-all's pages each move the line; a status text or
    // notice first wipes it, and nothing is left of it at the end.
    EXPECT_EQ(seen.err, std::string("正在搜索中\n") + kWipe + "第1/1页，已列出0行" + kWipe +
                            "搜索完成\n完成：1页，8行\n正在加载中\n" + kWipe +
                            "第1/3页，已列出0行" + kWipe + "第2/3页，已列出8行" + kWipe +
                            "第3/3页，已列出16行" + kWipe + "加载完成\n完成：3页，24行\n");
}

TEST_F(AtATerminal, NoProgressLineWhenStandardErrorIsAPipe) {
    const Seen seen = run({"--all", "测试#3"}, false, false);

    EXPECT_EQ(seen.err,
              "正在搜索中\n搜索完成\n完成：1页，8行\n正在加载中\n加载完成\n完成：3页，24行\n");
}

TEST_F(AtATerminal, RowsComeAsATableByDefault) {
    const Seen seen = run({"测试#1"}, true, true);

    EXPECT_EQ(seen.exitStatus, 0);
    EXPECT_EQ(seen.out.substr(0, seen.out.find('\n')).substr(0, 6), "结果");
    EXPECT_EQ(std::count(seen.out.begin(), seen.out.end(), '\n'), 9);  // heading and 8 rows
}

TEST(SearchProgram, HelpNamesTheBuildSiteAndVersionTheProject) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runSearchProgram({"--help"}, {out, err}, "http://site.example", {}), 0);
    EXPECT_NE(out.str().find("Usage: quorrin-search [OPTIONS] KEYWORD"), std::string::npos);
    EXPECT_NE(out.str().find("http://site.example"), std::string::npos);

    std::ostringstream version;
    EXPECT_EQ(runSearchProgram({"--version"}, {version, err}, "http://site.example", {}), 0);
    EXPECT_EQ(version.str(), "quorrin-search " QUORRIN_TEST_PROJECT_VERSION "\n");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace quorrin::terminal
