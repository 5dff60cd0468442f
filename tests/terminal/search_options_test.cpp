/*
 * Checks parseOptions, which reads the argument list together with a built-in site address and
 * returns a ParsedOptions holding either the SearchOptions it read or a single error message.
 * Accepted command lines are compared field by field against a GoodCase. Refused ones are compared
 * against the exact text of their message. A last test covers help and version, which stand
 * without a keyword. Every call passes the same default site, so a case without --site must come
 * back with exactly that address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/terminal/search_options.h"
#include "platform/text/literal.h"

// How the command line is read: each form of each option, and every way it
// can be wrong.
namespace quorrin::terminal {
namespace {

// The site parseOptions falls back to when no --site is given; each GoodCase that omits --site
// expects this text back unchanged.
const Text kBuildSite = "http://127.0.0.1:8080";

// One accepted command line and every field it must produce; name is also the gtest case name, so
// it must stay usable as one.
struct GoodCase {
    std::string name;
    std::vector<std::string> args;
    std::string keyword;  // UTF-8
    SearchMode mode;
    std::string resolveTitle;
    // Empty when no --format appears, so an absent option can be told apart from any explicit
    // format.
    std::optional<OutputFormat> format;
    std::string siteBase;
};

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

// A non-empty error stops the case before any option is compared; help and version must stay off
// for every ordinary search line.
TEST_P(GoodCommandLine, IsRead) {
    const GoodCase& c = GetParam();
    const ParsedOptions parsed = parseOptions(c.args, kBuildSite);
    ASSERT_EQ(parsed.error, "");
    const SearchOptions& options = parsed.options;
    EXPECT_EQ(options.keyword, literalText(c.keyword));
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.resolveTitle, literalText(c.resolveTitle));
    EXPECT_EQ(options.format, c.format);
    EXPECT_EQ(options.siteBase, Text(c.siteBase));
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.version);
}

// Options and keyword may come in any order. --resolve gives the resolve mode whether it comes
// before or after --all. A repeated --format keeps the later value. One trailing slash is dropped
// from --site while the scheme keeps its case. After "--" a dash-led argument is read as the
// keyword, and an empty keyword is accepted.
INSTANTIATE_TEST_SUITE_P(Forms, GoodCommandLine,
                         ::testing::Values(GoodCase{"keywordOnly",
                                                    {"爵迹"},
                                                    "爵迹",
                                                    SearchMode::firstPage,
                                                    "",
                                                    {},
                                                    "http://127.0.0.1:8080"},
                                           GoodCase{"emptyKeywordListsEveryTitle",
                                                    {""},
                                                    "",
                                                    SearchMode::firstPage,
                                                    "",
                                                    {},
                                                    "http://127.0.0.1:8080"},
                                           GoodCase{"allAfterTheKeyword",
                                                    {"爵迹", "--all"},
                                                    "爵迹",
                                                    SearchMode::allPages,
                                                    "",
                                                    {},
                                                    "http://127.0.0.1:8080"},
                                           GoodCase{"resolveWithAll",
                                                    {"--all", "--resolve", "爵迹 一", "爵迹"},
                                                    "爵迹",
                                                    SearchMode::resolve,
                                                    "爵迹 一",
                                                    {},
                                                    "http://127.0.0.1:8080"},
                                           GoodCase{"resolveThenAll",
                                                    {"--resolve=爵迹 一", "--all", "爵迹"},
                                                    "爵迹",
                                                    SearchMode::resolve,
                                                    "爵迹 一",
                                                    {},
                                                    "http://127.0.0.1:8080"},
                                           GoodCase{"formatWithEquals",
                                                    {"--format=tsv", "x"},
                                                    "x",
                                                    SearchMode::firstPage,
                                                    "",
                                                    OutputFormat::tsv,
                                                    "http://127.0.0.1:8080"},
                                           GoodCase{"lastFormatWins",
                                                    {"--format", "csv", "--format", "table", "x"},
                                                    "x",
                                                    SearchMode::firstPage,
                                                    "",
                                                    OutputFormat::table,
                                                    "http://127.0.0.1:8080"},
                                           GoodCase{"siteLosesItsTrailingSlash",
                                                    {"--site", "HTTPS://example.org/", "x"},
                                                    "x",
                                                    SearchMode::firstPage,
                                                    "",
                                                    {},
                                                    "HTTPS://example.org"},
                                           GoodCase{"dashKeywordAfterDoubleDash",
                                                    {"--all", "--", "-x"},
                                                    "-x",
                                                    SearchMode::allPages,
                                                    "",
                                                    {},
                                                    "http://127.0.0.1:8080"},
                                           GoodCase{"euroSignRoundTrips",
                                                    {"€"},
                                                    "€",
                                                    SearchMode::firstPage,
                                                    "",
                                                    {},
                                                    "http://127.0.0.1:8080"}),
                         [](const ::testing::TestParamInfo<GoodCase>& info) {
                             // Names each instantiated case after its name field, so a failure
                             // reports, for example, Forms/GoodCommandLine.IsRead/lastFormatWins.
                             return info.param.name;
                         });

// A refused command line and the exact error text parseOptions must return; the comparison is
// whole-string, so any change in wording breaks these cases.
struct BadCase {
    std::string name;
    std::vector<std::string> args;
    std::string error;
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefused) {
    EXPECT_EQ(parseOptions(GetParam().args, kBuildSite).error, GetParam().error);
}

// Messages quote the argument as given. A keyword that is not valid UTF-8 is echoed with its raw
// bytes. In a title the escape byte is spelled as the text \x1B while the emoji after it stays as
// it is. Two positional arguments are refused rather than joined, and a --format at the very end
// has no value to take.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadCommandLine,
    ::testing::Values(
        BadCase{"noArguments", {}, "missing keyword"},
        BadCase{"twoKeywords", {"a", "b"}, "one keyword only; quote a keyword that holds spaces"},
        BadCase{"unknownLongOption", {"--colour", "a"}, "unknown option: --colour"},
        BadCase{"unknownShortOption", {"-x", "a"}, "unknown option: -x"},
        BadCase{"flagWithValue", {"--all=yes", "a"}, "--all takes no value"},
        BadCase{"formatWithoutValue", {"a", "--format"}, "--format needs a value"},
        BadCase{"unknownFormat",
                {"--format", "xml", "a"},
                "unknown format: xml (json, csv, tsv or table)"},
        BadCase{"siteOtherScheme",
                {"--site", "ftp://example.org", "a"},
                "--site needs an http or https address with a host, not: ftp://example.org"},
        BadCase{"siteWithoutHost",
                {"--site", "http://", "a"},
                "--site needs an http or https address with a host, not: http://"},
        BadCase{
            "keywordWithEmoji", {"爵迹😀"}, "the keyword cannot be written in code page 936: 爵迹😀"},
        BadCase{"keywordNotUtf8",
                {"\xE7\x88"},
                "the keyword cannot be written in code page 936: \xE7\x88"},
        BadCase{"titleWithControlShown",
                {"--resolve", "\x1b[31m😀", "a"},
                "the title cannot be written in code page 936: \\x1B[31m😀"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

// --help and -h alone set help with no keyword present; the version case also checks that no
// missing-keyword error is raised.
TEST(CommandLine, HelpAndVersionNeedNoKeyword) {
    EXPECT_TRUE(parseOptions({"--help"}, kBuildSite).options.help);
    EXPECT_TRUE(parseOptions({"-h"}, kBuildSite).options.help);
    const ParsedOptions version = parseOptions({"--version"}, kBuildSite);
    EXPECT_EQ(version.error, "");
    EXPECT_TRUE(version.options.version);
}

}  // namespace
}  // namespace quorrin::terminal
