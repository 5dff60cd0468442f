/*
 * Checks findText, findTextReverse and replaceSubtext against fixed cases and against brute-force
 * reference functions defined here. Results are 1-based byte positions, with -1 for no match. The
 * reference tries a comparison at every character start, stepping two bytes past any lead byte.
 * The random test feeds the same generated inputs to both sides for 20000 rounds, stops at the
 * first disagreement and prints the inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text_ops.h"

// Searches walk the text character by character: a byte of 0x80 or more
// takes the next byte with it, so a trail byte that happens to equal an ASCII
// letter or "\" is never the start of a match.
namespace quorrin {
namespace {

// start is the 1-based byte where the forward walk begins.
struct FindCase {
    std::string name;
    Text text;
    Text sub;
    int start;
    bool ignoreCase;
    int expected;
};

TEST(FindText, Cases) {
    // A start of zero or below counts as one. An empty sub returns 1 whenever start lies inside
    // the text, even from byte 3, and -1 past the end or in empty text. Pairing depends on where
    // the walk begins: from byte 2 of "\x81\x61a" the 0x61 is read as a character and matches at
    // 2. A lone lead byte at the end can still match itself.
    const std::vector<FindCase> cases = {
        {"plain ascii", "hello world", "o", 1, false, 5},
        {"not found", "hello", "x", 1, false, -1},
        {"sub longer than text", "ab", "abc", 1, false, -1},
        {"match at the very end", "abcdef", "ef", 1, false, 5},
        {"start skips an earlier match", "abcabc", "abc", 2, false, 4},
        {"start on the match", "abcabc", "abc", 4, false, 4},
        {"start at the last byte", "abc", "c", 3, false, 3},
        {"start zero means one", "abc", "a", 0, false, 1},
        {"negative start means one", "abc", "a", -7, false, 1},
        {"start past the end", "abc", "c", 4, false, -1},
        {"empty text", "", "a", 1, false, -1},
        {"empty sub", "abc", "", 1, false, 1},
        {"empty sub from the last byte", "abc", "", 3, false, 1},
        {"empty sub past the end", "abc", "", 4, false, -1},
        {"empty sub in empty text", "", "", 1, false, -1},
        {"trail byte 0x5C is not a backslash", "\x81\x5C\\", "\\", 1, false, 3},
        {"trail byte 0x61 is not the letter a",
         "\x81\x61"
         "a",
         "a", 1, false, 3},
        {"only a trail byte matches", "\x81\x61", "a", 1, false, -1},
        {"trail byte is not folded either", "\x81\x61", "A", 1, true, -1},
        {"pair across two characters", "\xB0\xA1\xA1\xB0", "\xA1\xA1", 1, false, -1},
        {"two-byte sub", "\xD6\xD0\xCE\xC4", "\xCE\xC4", 1, false, 3},
        {"two-byte sub with ignoreCase", "x\xD6\xD0\xCE\xC4", "\xCE\xC4", 1, true, 4},
        {"walk pairs from the start given",
         "\x81\x61"
         "a",
         "a", 2, false, 2},
        {"lone lead byte at the end", "ab\x81", "\x81", 1, false, 3},
        {"case differs", "Hello", "hELLO", 1, false, -1},
        {"ignoreCase folds ascii letters", "Hello", "hELLO", 1, true, 1},
        {"ignoreCase keeps other bytes", "a[b", "A{B", 1, true, -1},
        {"ignoreCase after a two-byte char",
         "\x81\x41"
         "aBc",
         "ABC", 1, true, 3},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findText(c.text, c.sub, c.start, c.ignoreCase), c.expected);
    }
}

TEST(FindText, DefaultsAreFromTheFirstByteCaseSensitive) {
    // "Ab" at byte 2 differs in case, so the first match is at 4.
    EXPECT_EQ(findText("xAbab", "ab"), 4);
}

struct FindReverseCase {
    std::string name;
    Text text;
    Text sub;
    // Absent means the whole text is searched.
    std::optional<int> start;
    bool ignoreCase;
    int expected;
};

TEST(FindTextReverse, Cases) {
    // A match must end before byte start. Start 6 in "abcabc" leaves five bytes, so the second
    // "abc" at 4..6 does not fit and the answer is 1. Start 0 or 1 leaves no bytes. Overlapping
    // matches count, so the last "aa" in "aaaa" begins at 3.
    const std::vector<FindReverseCase> cases = {
        {"last occurrence", "abcabc", "abc", std::nullopt, false, 4},
        {"start past the end searches everywhere", "abcabc", "abc", 100, false, 4},
        {"start one past the end", "abcabc", "abc", 7, false, 4},
        {"match must lie wholly before start", "abcabc", "abc", 6, false, 1},
        {"start one", "abcabc", "a", 1, false, -1},
        {"start zero", "abcabc", "a", 0, false, -1},
        {"not found", "abcabc", "x", std::nullopt, false, -1},
        {"empty text", "", "a", std::nullopt, false, -1},
        {"trail byte is not a letter", "a\x81\x61", "a", std::nullopt, false, 1},
        {"trail byte 0x5C is not a backslash", "\\\x81\x5C", "\\", std::nullopt, false, 1},
        {"pair across two characters", "\xB0\xA1\xA1\xB0", "\xA1\xA1", std::nullopt, false, -1},
        {"case differs", "abcABC", "abc", std::nullopt, false, 1},
        {"ignoreCase", "abcABC", "abc", std::nullopt, true, 4},
        {"overlapping matches", "aaaa", "aa", std::nullopt, false, 3},
    };
    for (const FindReverseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findTextReverse(c.text, c.sub, c.start, c.ignoreCase), c.expected);
    }
}

// The plain definition: visit every character start from `from`, compare
// there, fold ASCII letters only where the sub has a one-byte character.
std::vector<int> referenceMatches(std::string_view t, std::string_view sub, std::size_t from,
                                  std::size_t limit, bool ignoreCase) {
    // Adds 32 to A-Z only, so 'A' (65) becomes 'a' (97) and every other byte is unchanged.
    const auto fold = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
    };
    std::vector<int> found;
    // The loop condition keeps the whole match inside limit, and the step jumps two bytes past a
    // lead byte so a trail byte is never tried as a start.
    for (std::size_t i = from; i + sub.size() <= limit;
         i += static_cast<unsigned char>(t[i]) >= 0x80 ? 2 : 1) {
        bool same = true;
        // afterLead is true while sub[j] is the trail of a two-byte character in sub, and such
        // bytes are compared exactly even with ignoreCase. For sub "\x81A", the 'A' is compared
        // without folding.
        bool afterLead = false;
        for (std::size_t j = 0; j < sub.size() && same; ++j) {
            const auto a = static_cast<unsigned char>(t[i + j]);
            const auto b = static_cast<unsigned char>(sub[j]);
            same = (ignoreCase && !afterLead) ? fold(a) == fold(b) : a == b;
            afterLead = !afterLead && b >= 0x80;
        }
        if (same) {
            // Positions are stored 1-based to match findText.
            found.push_back(static_cast<int>(i) + 1);
        }
    }
    return found;
}

// start is raised to one. A start past the end gives -1 before the empty-sub check, so an empty
// sub returns 1 only when start lies inside the text.
int referenceFind(const std::string& t, const std::string& sub, int start, bool ignoreCase) {
    const int n = static_cast<int>(t.size());
    const int from = std::max(start, 1);
    if (from > n) {
        return -1;
    }
    if (sub.empty()) {
        return 1;
    }
    const std::vector<int> found =
        referenceMatches(t, sub, static_cast<std::size_t>(from - 1), t.size(), ignoreCase);
    return found.empty() ? -1 : found.front();
}

int referenceFindReverse(const std::string& t, const std::string& sub, std::optional<int> start,
                         bool ignoreCase) {
    const int n = static_cast<int>(t.size());
    // Without a start, or with a start past the end, all n bytes are searched. Otherwise the first
    // start-1 bytes are searched, never fewer than zero. With n=6, start 6 gives limit 5, and
    // start 0 gives 0 and so -1.
    const int limit = (!start || *start > n) ? n : std::max(*start - 1, 0);
    if (limit == 0) {
        return -1;
    }
    if (sub.empty()) {
        return 1;
    }
    const std::vector<int> found =
        referenceMatches(t, sub, 0, static_cast<std::size_t>(limit), ignoreCase);
    return found.empty() ? -1 : found.back();
}

// Replaces the matches that do not overlap an earlier replaced one.
std::string referenceReplace(const std::string& t, const std::string& old, int start, int count,
                             bool ignoreCase) {
    // Converts start to a 0-based index, with starts of one or below giving 0.
    const std::size_t from = static_cast<std::size_t>(std::max(start, 1) - 1);
    if (old.empty() || count == 0 || from >= t.size()) {
        return t;
    }
    std::string out = t.substr(0, from);
    std::size_t copied = from;
    int left = count;
    // The match list includes overlapping matches. Any that begin inside an already replaced span
    // (at < copied) are skipped. A negative count never reaches zero by decrement, so it replaces
    // every remaining match.
    for (const int at1 : referenceMatches(t, old, from, t.size(), ignoreCase)) {
        const auto at = static_cast<std::size_t>(at1 - 1);
        if (left == 0 || at < copied) {
            continue;
        }
        // "#" matches the replacement the random test passes to replaceSubtext.
        out += t.substr(copied, at - copied) + "#";
        copied = at + old.size();
        --left;
    }
    return out + t.substr(copied);
}

// Random texts over a few bytes chosen to collide: lead bytes whose trail
// may be a letter, a backslash or another lead byte.
TEST(TextSearch, AgreesWithTheCharacterByCharacterDefinition) {
    // The fixed seed makes every run draw the same inputs.
    const std::string alphabet = "aAb\\ \x81\xA1\xB0";
    std::mt19937 random(936);
    const auto pick = [&](std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(alphabet[random() % alphabet.size()]);
        }
        return out;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string t = pick(random() % 24);
        std::string sub = pick(1 + random() % 3);
        // Half the time sub is cut from t so that matches are common. substr returns fewer bytes
        // when the cut runs past the end of t.
        if (!t.empty() && random() % 2 == 0) {
            const std::size_t at = random() % t.size();
            sub = t.substr(at, 1 + random() % 4);
        }
        // The range -2..25 covers starts below one, inside the text and past texts of up to 23
        // bytes.
        const int start = static_cast<int>(random() % 28) - 2;
        const bool ignoreCase = random() % 2 == 0;
        const std::optional<int> reverseStart =
            random() % 4 == 0 ? std::nullopt : std::optional<int>(start);
        // ASSERT stops at the first mismatch, and the streamed message prints the inputs that
        // caused it.
        ASSERT_EQ(findText(Text(t), Text(sub), start, ignoreCase),
                  referenceFind(t, sub, start, ignoreCase))
            << Text(t) << " " << Text(sub) << " start " << start << " ignoreCase " << ignoreCase;
        ASSERT_EQ(findTextReverse(Text(t), Text(sub), reverseStart, ignoreCase),
                  referenceFindReverse(t, sub, reverseStart, ignoreCase))
            << Text(t) << " " << Text(sub) << " start " << reverseStart.value_or(0)
            << " ignoreCase " << ignoreCase;
        // count runs from -1 to 2. replaceSubtext takes a case-sensitive flag, so the negated
        // ignoreCase is passed.
        const int count = static_cast<int>(random() % 4) - 1;
        ASSERT_EQ(replaceSubtext(Text(t), Text(sub), "#", start, count, !ignoreCase),
                  Text(referenceReplace(t, sub, start, count, ignoreCase)))
            << Text(t) << " " << Text(sub) << " start " << start << " count " << count
            << " ignoreCase " << ignoreCase;
    }
}

}  // namespace
}  // namespace quorrin
