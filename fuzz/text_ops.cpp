// findText, findTextReverse, replaceSubtext and splitText against plain
// byte-by-byte walks of the same rules: matches begin only where a
// character begins, counting from where the walk starts.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/text/text_bytes.h"
#include "platform/text/text_ops.h"

namespace quorrin::fuzz {
namespace {

using text_bytes::foldAscii;
using text_bytes::isLead;

// Whether `sub` stands at `at`: with ignoreCase the sub's one-byte
// characters fold, its two-byte ones match exactly.
bool matchesAt(std::string_view t, std::string_view sub, std::size_t at, bool ignoreCase) {
    // The bounds check comes first, so every byte read below lies inside t.
    if (at + sub.size() > t.size()) {
        return false;
    }
    for (std::size_t j = 0; j < sub.size();) {
        const auto b = static_cast<unsigned char>(sub[j]);
        // With ignoreCase a lead byte and its follower are compared as one exact pair, cut to one
        // byte when the lead is the sub's last byte; without ignoreCase each byte is compared
        // exactly.
        if (isLead(b) || !ignoreCase) {
            const std::size_t width =
                (isLead(b) && ignoreCase) ? std::min<std::size_t>(2, sub.size() - j) : 1;
            if (t.substr(at + j, width) != sub.substr(j, width)) {
                return false;
            }
            j += width;
            continue;
        }
        if (foldAscii(static_cast<unsigned char>(t[at + j])) != foldAscii(b)) {
            return false;
        }
        ++j;
    }
    return true;
}

// A lead byte counts as two even when it is the last byte; the walks still stop because they test
// i against the size.
std::size_t widthAt(std::string_view t, std::size_t i) {
    return isLead(static_cast<unsigned char>(t[i])) ? 2 : 1;
}

// Returns a 1-based position or -1; a start below 1 counts as 1, and the walk steps by character
// widths from that start, so a trail byte found there is taken as a character start.
int plainFind(const Text& t, const Text& sub, int start, bool ignoreCase) {
    const std::size_t n = t.view().size();
    const std::size_t from = static_cast<std::size_t>(std::max(start, 1) - 1);
    if (from >= n) {
        return -1;
    }
    // An empty text has already given -1, and an empty sub gives 1 whatever the start.
    if (sub.empty()) {
        return 1;
    }
    for (std::size_t i = from; i < n; i += widthAt(t.view(), i)) {
        if (matchesAt(t.view(), sub.view(), i, ignoreCase)) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

int plainFindReverse(const Text& t, const Text& sub, std::optional<int> start, bool ignoreCase) {
    const int n = t.length();
    // Only the first limit bytes are searched: no start, or one past the length, searches all;
    // start 5 searches bytes 1 to 4, and start 1 or lower finds nothing.
    const int limit = (!start || *start > n) ? n : std::max(*start - 1, 0);
    if (limit == 0) {
        return -1;
    }
    if (sub.empty()) {
        return 1;
    }
    const std::string_view inside = t.view().substr(0, static_cast<std::size_t>(limit));
    int found = -1;
    // Walks forward and keeps the last match, which must fit wholly inside the limit: in "abab"
    // with sub "ab" and start 4, only position 1 matches.
    for (std::size_t i = 0; i < inside.size(); i += widthAt(inside, i)) {
        if (matchesAt(inside, sub.view(), i, ignoreCase)) {
            found = static_cast<int>(i) + 1;
        }
    }
    return found;
}

// One walk of characters from `start`; a match is taken where it does not
// overlap the one replaced before it.
Text plainReplace(const Text& t, const Text& old, const Text& replacement, int start, int count,
                  bool caseSensitive) {
    const std::string_view s = t.view();
    const std::size_t from = static_cast<std::size_t>(std::max(start, 1) - 1);
    // A count of 0 leaves the text as it is; a negative count never reaches 0 below, so it
    // replaces every match.
    if (old.empty() || count == 0 || from >= s.size()) {
        return t;
    }
    std::string out(s.substr(0, from));
    std::size_t copied = from;
    int left = count;
    for (std::size_t i = from; i < s.size() && left != 0; i += widthAt(s, i)) {
        // A match starting inside the last replaced one is skipped: "aaa" with "aa" turned to "X"
        // gives "Xa".
        if (i >= copied && matchesAt(s, old.view(), i, !caseSensitive)) {
            out.append(s.substr(copied, i - copied));
            out.append(replacement.view());
            copied = i + old.view().size();
            if (left > 0) {
                --left;
            }
        }
    }
    out.append(s.substr(std::min(copied, s.size())));
    return Text(std::move(out));
}

void checkSplit(const Text& t, const Text& delimiter) {
    const TextArray pieces = splitText(t, delimiter);
    // An empty text must split into no pieces.
    if (t.empty()) {
        if (!pieces.empty()) {
            std::abort();
        }
        return;
    }
    // Joined again the pieces give the text, less a closing delimiter.
    Text joined;
    for (int i = 1; i <= pieces.count(); ++i) {
        joined += (i > 1 ? delimiter : Text()) + pieces.at(i);
    }
    // Either form passes: "a;b;" split on ";" gives a and b, which rejoin to "a;b".
    if (joined != t && joined + delimiter != t) {
        std::abort();
    }
}

}  // namespace
}  // namespace quorrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    const unsigned char flags = in.byte();
    const int start = in.smallInt();
    const int count = in.smallInt();
    const Text t = in.text();
    const Text sub = in.text();
    const Text replacement = in.text();
    const bool ignoreCase = (flags & 1U) != 0;
    // Bit 1 sets case folding for both finds, bit 2 case sensitivity for the replace, and bit 4
    // whether the reverse find gets the start; sub is also the split delimiter.
    const bool caseSensitive = (flags & 2U) != 0;

    if (findText(t, sub, start, ignoreCase) != fuzz::plainFind(t, sub, start, ignoreCase)) {
        std::abort();
    }
    const std::optional<int> reverseStart =
        (flags & 4U) != 0 ? std::optional<int>(start) : std::nullopt;
    if (findTextReverse(t, sub, reverseStart, ignoreCase) !=
        fuzz::plainFindReverse(t, sub, reverseStart, ignoreCase)) {
        std::abort();
    }
    if (replaceSubtext(t, sub, replacement, start, count, caseSensitive) !=
        fuzz::plainReplace(t, sub, replacement, start, count, caseSensitive)) {
        std::abort();
    }
    fuzz::checkSplit(t, sub);
    return 0;
}
