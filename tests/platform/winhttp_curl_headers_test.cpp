/*
 * Checks how addHeaderLines merges a CRLF-separated header block into an ordered list of
 * name/value lines under the WinHTTP add, replace and add-if-new flags. Each case copies its
 * starting lines, applies one block with one flag set, and requires both the accept result and the
 * whole resulting list, order included. A refused block must leave the list exactly as it was, so
 * one bad line anywhere makes the whole call a no-op.
 */
#include "platform/net/curl/winhttp_curl_headers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/net/winhttp.h"

namespace quorrin::winhttp_curl {
namespace {

// Both flags together: a present name is replaced, an absent one appended.
constexpr std::uint32_t kAddOrReplace = WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE;

// `after` is the full expected list, so position counts: a replaced line moves to the end rather
// than staying in place.
struct HeaderCase {
    const char* name;
    HeaderLines before;
    std::string block;
    std::uint32_t flags;
    bool accepted;
    HeaderLines after;
};

TEST(AddHeaderLines, FollowsTheAddAndReplaceFlags) {
    const HeaderLines two{{"Accept", "a"}, {"X-One", "1"}};
    // Name matching ignores case but the new line keeps its own spelling ("accept"); an empty
    // value removes the name under replace yet is kept when newly added; a bare CR or LF anywhere
    // is refused so one value cannot carry a second header line.
    const std::vector<HeaderCase> cases{
        {"add or replace appends new names in order",
         {},
         "User-Agent: U\r\nAccept: */*",
         kAddOrReplace,
         true,
         {{"User-Agent", "U"}, {"Accept", "*/*"}}},
        {"add or replace moves the replaced line to the end, case ignored",
         two,
         "accept: b",
         kAddOrReplace,
         true,
         {{"X-One", "1"}, {"accept", "b"}}},
        {"replace drops duplicates",
         {{"A", "1"}, {"B", "2"}, {"a", "3"}},
         "A: 9",
         kAddOrReplace,
         true,
         {{"B", "2"}, {"A", "9"}}},
        {"replace with an empty value removes",
         two,
         "Accept:",
         kAddOrReplace,
         true,
         {{"X-One", "1"}}},
        {"add alone appends a second line",
         two,
         "Accept: b",
         WINHTTP_ADDREQ_FLAG_ADD,
         true,
         {{"Accept", "a"}, {"X-One", "1"}, {"Accept", "b"}}},
        {"replace alone needs the name", two, "X-Two: 2", WINHTTP_ADDREQ_FLAG_REPLACE, false, two},
        {"add if new refuses a present name", two, "X-ONE: 2", WINHTTP_ADDREQ_FLAG_ADD_IF_NEW,
         false, two},
        {"value trimmed, empty lines skipped",
         {},
         "\r\nCookie:   a=1; b=2  \r\n\r\n",
         kAddOrReplace,
         true,
         {{"Cookie", "a=1; b=2"}}},
        {"empty value kept when added", {}, "X-Empty:", kAddOrReplace, true, {{"X-Empty", ""}}},
        {"Chinese value bytes kept",
         {},
         "X-Name: \xD6\xD0",
         kAddOrReplace,
         true,
         {{"X-Name", "\xD6\xD0"}}},
        {"line without a colon refuses the whole block", two, "X-Two: 2\r\nbroken", kAddOrReplace,
         false, two},
        {"name with a space", {}, "Bad Name: 1", kAddOrReplace, false, {}},
        {"empty name", {}, ": 1", kAddOrReplace, false, {}},
        {"bare line feed cannot smuggle a line", {}, "X-A: 1\nX-B: 2", kAddOrReplace, false, {}},
        {"bare carriage return cannot either", {}, "X-A: 1\rX-B: 2", kAddOrReplace, false, {}},
        {"line feed inside the name", {}, "X-A\nX-B: 2", kAddOrReplace, false, {}},
        {"empty block", two, "", kAddOrReplace, true, two},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case, so no case sees lines another case added.
        HeaderLines headers = c.before;
        EXPECT_EQ(addHeaderLines(headers, c.block, c.flags), c.accepted);
        EXPECT_EQ(headers, c.after);
    }
}

}  // namespace
}  // namespace quorrin::winhttp_curl
