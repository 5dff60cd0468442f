/*
 * Checks slicing, replacing and splitting of Text with table-driven cases, where positions are
 * 1-based byte offsets and out-of-range starts or counts clamp or give empty. leftText, rightText
 * and midText count raw bytes and can split a two-byte character. replaceSubtext and splitText
 * walk character by character, so in these cases a trail byte never starts a match or a delimiter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text_ops.h"

namespace quorrin {
namespace {

// got already holds the slice computed when the table is built.
struct SliceCase {
    std::string name;
    Text got;
    Text expected;
};

TEST(TextSlices, LeftRightMidClamp) {
    const Text t = "abcdef";
    // midText takes a 1-based start. A start of zero or below gives empty rather than being raised
    // to one. A count running past the end is clamped, so midText(t, 5, 10) keeps bytes 5 and 6,
    // "ef".
    const std::vector<SliceCase> cases = {
        {"left within", leftText(t, 2), "ab"},
        {"left whole", leftText(t, 6), "abcdef"},
        {"left beyond length", leftText(t, 99), "abcdef"},
        {"left zero", leftText(t, 0), ""},
        {"left negative", leftText(t, -3), ""},
        {"left of empty", leftText("", 3), ""},
        {"right within", rightText(t, 2), "ef"},
        {"right beyond length", rightText(t, 99), "abcdef"},
        {"right zero", rightText(t, 0), ""},
        {"right negative", rightText(t, -1), ""},
        {"mid within", midText(t, 2, 3), "bcd"},
        {"mid runs past the end", midText(t, 5, 10), "ef"},
        {"mid from the last byte", midText(t, 6, 1), "f"},
        {"mid start past the end", midText(t, 7, 1), ""},
        {"mid start zero", midText(t, 0, 2), ""},
        {"mid start negative", midText(t, -1, 2), ""},
        {"mid count zero", midText(t, 2, 0), ""},
        {"mid count negative", midText(t, 2, -4), ""},
        // Cuts count bytes and may split a two-byte character.
        {"mid cuts bytes", midText("\xD6\xD0\xCE\xC4", 2, 2), "\xD0\xCE"},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

// start is the 1-based byte where the search begins. count caps how many matches are replaced,
// with kAllOccurrences meaning no cap.
struct ReplaceCase {
    std::string name;
    Text text;
    Text old;
    Text replacement;
    int start;
    int count;
    bool caseSensitive;
    Text expected;
};

TEST(ReplaceSubtext, Cases) {
    // With start 3 in "a-b-c", the '-' at 2 lies before the start and is kept, and only the one at
    // 4 is replaced. After a match the scan resumes past it, so "aaa" with "aa" gives "ba". The
    // inserted text is not searched again, so "a" to "aa" stops at "aaaa". An empty old string or
    // a zero count leaves the text unchanged.
    const std::vector<ReplaceCase> cases = {
        {"all", "a-b-c", "-", "+", 1, kAllOccurrences, true, "a+b+c"},
        {"count one", "a-b-c-d", "-", "+", 1, 1, true, "a+b-c-d"},
        {"count two", "a-b-c-d", "-", "+", 1, 2, true, "a+b+c-d"},
        {"count above matches", "a-b", "-", "+", 1, 5, true, "a+b"},
        {"count zero changes nothing", "a-b", "-", "+", 1, 0, true, "a-b"},
        {"start keeps what is before it", "a-b-c", "-", "+", 3, kAllOccurrences, true, "a-b+c"},
        {"start on a match", "a-b-c", "-", "+", 2, kAllOccurrences, true, "a+b+c"},
        {"start below one", "a-b-c", "-", "+", -2, kAllOccurrences, true, "a+b+c"},
        {"start past the end", "a-b-c", "-", "+", 6, kAllOccurrences, true, "a-b-c"},
        {"start and count", "a-b-c-d", "-", "+", 3, 1, true, "a-b+c-d"},
        {"case-sensitive skips other case", "Ab-aB-ab", "ab", "x", 1, kAllOccurrences, true,
         "Ab-aB-x"},
        {"case-insensitive", "Ab-aB-ab", "ab", "x", 1, kAllOccurrences, false, "x-x-x"},
        {"empty old changes nothing", "abc", "", "x", 1, kAllOccurrences, true, "abc"},
        {"default replacement removes", "a b c", " ", "", 1, kAllOccurrences, true, "abc"},
        {"scan resumes after a match", "aaaa", "aa", "b", 1, kAllOccurrences, true, "bb"},
        {"overlap is not replaced twice", "aaa", "aa", "b", 1, kAllOccurrences, true, "ba"},
        {"replacement holding old is not rescanned", "aa", "a", "aa", 1, kAllOccurrences, true,
         "aaaa"},
        {"trail byte 0x5C is kept", "\x81\x5C\\", "\\", "/", 1, kAllOccurrences, true, "\x81\x5C/"},
        {"two-byte old", "\xD6\xD0\xCE\xC4\xD6\xD0", "\xD6\xD0", "Z", 1, kAllOccurrences, true,
         "Z\xCE\xC4Z"},
        {"pair across characters untouched", "\xB0\xA1\xA1\xB0", "\xA1\xA1", " ", 1,
         kAllOccurrences, true, "\xB0\xA1\xA1\xB0"},
        {"empty text", "", "a", "b", 1, kAllOccurrences, true, ""},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replaceSubtext(c.text, c.old, c.replacement, c.start, c.count, c.caseSensitive),
                  c.expected);
    }
}

TEST(ReplaceSubtext, DefaultsReplaceAllFromTheStartCaseSensitive) {
    // The defaults start at byte 1, replace every match case-sensitively and insert nothing. "Ax"
    // is not matched, and the final "ax" is removed.
    EXPECT_EQ(replaceSubtext("xAx-ax", "ax"), Text("xAx-"));
}

struct SplitCase {
    std::string name;
    Text text;
    Text delimiter;
    TextArray expected;
};

TEST(SplitText, Cases) {
    // Empty pieces are kept, except one empty piece after a final delimiter, which is dropped. So
    // "a;" gives {"a"} and ";;" gives two empty pieces. Empty text gives no pieces, while text
    // without a delimiter gives one. The backslash after 0x81 is a trail byte, so the split falls
    // only at the real backslash.
    const std::vector<SplitCase> cases = {
        {"empty piece in the middle kept", "a;;b", ";", {"a", "", "b"}},
        {"empty last piece dropped", "a;", ";", {"a"}},
        {"non-empty last piece kept", "a;b", ";", {"a", "b"}},
        {"empty first piece kept", ";a", ";", {"", "a"}},
        {"delimiter alone", ";", ";", {""}},
        {"two delimiters alone", ";;", ";", {"", ""}},
        {"no delimiter", "abc", ";", {"abc"}},
        {"empty text gives none", "", ";", {}},
        {"longer delimiter", "a::b::", "::", {"a", "b"}},
        {"trail byte is not a delimiter", "\x81\x5C\\b", "\\", {"\x81\x5C", "b"}},
        {"two-byte pieces", "\xD6\xD0,\xCE\xC4", ",", {"\xD6\xD0", "\xCE\xC4"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextArray pieces = splitText(c.text, c.delimiter);
        // The count is checked apart so that a wrong number of pieces is reported on its own.
        EXPECT_EQ(pieces.count(), c.expected.count());
        EXPECT_EQ(pieces, c.expected);
    }
}

}  // namespace
}  // namespace quorrin
