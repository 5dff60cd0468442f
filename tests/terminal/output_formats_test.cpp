#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/fixtures/site_builder.h"
#include "tests/support/loopback_server.h"
#include "tests/terminal/program_process.h"

// The bytes quorrin-search prints in each format, for a hand-made result
// page whose cells hold Chinese, commas, quotes, a backslash and control
// characters.
namespace quorrin {
namespace {

using fixtures::resultPageUtf8;
using testing::ProgramEnd;
using testing::runProgram;

struct FormatCase {
    std::string name;
    std::vector<std::string> formatArgs;
    std::string expected;
};

class OutputFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OutputFormat, PrintsTheListedRowsExactly) {
    LoopbackServer server;
    // The second row lacks the keyword and is not listed.
    server.enqueue(okReply(resultPageUtf8({
        {"1A2B3C4D", "爵迹, \"导演剪辑版\" 1080P", "张三", "2016-10-01"},
        {"5E6F7A8B", "小时代 全集", "李四", "2016-09-30"},
        {"9C0D1E2F", "爵迹\\原著\x01\ttxt", "王五,赵六", "2016-09-29"},
    })));
    std::vector<std::string> args{"--site", server.baseUrl()};
    args.insert(args.end(), GetParam().formatArgs.begin(), GetParam().formatArgs.end());
    args.emplace_back("爵迹");

    const ProgramEnd end = runProgram(args);

    EXPECT_EQ(end.out, GetParam().expected);
    EXPECT_EQ(end.exitStatus, 0) << end.err;
}

const std::string kJsonLines =
    "{\"title\":\"爵迹, \\\"导演剪辑版\\\" 1080P\",\"sharer\":\"张三\","
    "\"shareTime\":\"2016-10-01\",\"page\":1}\n"
    "{\"title\":\"爵迹\\\\原著\\u0001\\ttxt\",\"sharer\":\"王五,赵六\","
    "\"shareTime\":\"2016-09-29\",\"page\":1}\n";

INSTANTIATE_TEST_SUITE_P(
    Formats, OutputFormat,
    ::testing::Values(FormatCase{"jsonLines", {"--format", "json"}, kJsonLines},
                      // Not a terminal: JSON lines unless asked otherwise.
                      FormatCase{"defaultOffTerminal", {}, kJsonLines},
                      FormatCase{"csv",
                                 {"--format=csv"},
                                 "title,sharer,shareTime,page\r\n"
                                 "\"爵迹, \"\"导演剪辑版\"\" 1080P\",张三,2016-10-01,1\r\n"
                                 "爵迹\\原著\x01\ttxt,\"王五,赵六\",2016-09-29,1\r\n"},
                      FormatCase{"tsv",
                                 {"--format", "tsv"},
                                 "title\tsharer\tshareTime\tpage\n"
                                 "爵迹, \"导演剪辑版\" 1080P\t张三\t2016-10-01\t1\n"
                                 "爵迹\\\\原著\x01\\ttxt\t王五,赵六\t2016-09-29\t1\n"},
                      // A Chinese character takes two columns; control characters are
                      // written out before the widths are taken.
                      FormatCase{"table",
                                 {"--format", "table"},
                                 "结果                      分享人     分享时间    页\n"
                                 "爵迹, \"导演剪辑版\" 1080P  张三       2016-10-01  1\n"
                                 "爵迹\\原著\\x01\\ttxt        王五,赵六  2016-09-29  1\n"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quorrin
