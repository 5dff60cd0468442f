// textBetween and textBetweenAll over any source, markers and settings.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/text/text_ops.h"
#include "text/text_between.h"

namespace quorrin::fuzz {
namespace {

// The ASCII letters of every byte folded, which is at least as loose as
// any case-insensitive match.
std::string folded(const Text& t) {
    // Works on a copy; only the bytes A to Z change, so every other byte, multibyte characters
    // included, compares exactly.
    std::string s = t.str();
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

void checkBetween(const Text& source, const Text& left, const Text& right, int start,
                  bool caseInsensitive) {
    const Text piece = textBetween(source, left, right, start, caseInsensitive);
    // An empty piece is skipped, as it says nothing about where a match stood.
    if (piece.empty()) {
        return;
    }
    // The piece stands in the source between the markers as they match.
    const std::string framed = folded(expandQuotePlaceholder(left)) + folded(piece) +
                               folded(expandQuotePlaceholder(right));
    // The markers are checked with their quote placeholders expanded, and folding both sides lets
    // a case-sensitive match pass too.
    if (folded(source).find(framed) == std::string::npos) {
        std::abort();
    }
}

// Flag bit 2 makes the search case-sensitive, bit 4 keeps the left marker and bit 8 the right one
// on each entry.
void checkAll(const Text& source, const Text& left, const Text& right, unsigned char flags,
              int maxLength, const Text& prefix, const Text& suffix, int start) {
    const bool caseSensitive = (flags & 2U) != 0;
    const bool includeLeft = (flags & 4U) != 0;
    const bool includeRight = (flags & 8U) != 0;
    // With this stale entry in place, the count check fails if the call leaves it behind without
    // counting it.
    TextArray results{"left over from before"};
    const int count = textBetweenAll(source, left, right, results, caseSensitive, maxLength, prefix,
                                     suffix, includeLeft, includeRight, start);
    if (count != results.count()) {
        std::abort();
    }
    // Only when nothing is added around an entry must it be a trimmed piece of the source.
    const bool plain = prefix.empty() && suffix.empty() && !includeLeft && !includeRight;
    for (const Text& entry : results.items()) {
        // A maxLength of 0 sets no bound; otherwise an entry must be shorter than it.
        if (entry.empty() || (maxLength != 0 && entry.length() >= maxLength)) {
            std::abort();
        }
        // The kept left marker is compared exactly as given, with no placeholder expansion or
        // folding; substr copes with entries shorter than the marker.
        if (includeLeft && entry.view().substr(0, left.view().size()) != left.view()) {
            std::abort();
        }
        if (includeRight && !entry.view().ends_with(right.view())) {
            std::abort();
        }
        // Untouched entries are trimmed pieces of the source.
        if (plain && (trimBothEnds(entry) != entry ||
                      source.view().find(entry.view()) == std::string_view::npos)) {
            std::abort();
        }
    }
}

}  // namespace
}  // namespace quorrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    // Flag bit 1 makes checkBetween case-insensitive; start and maxLength are signed bytes, from
    // -128 to 127.
    const unsigned char flags = in.byte();
    const int start = in.smallInt();
    const int maxLength = in.smallInt();
    const Text source = in.text();
    const Text left = in.text();
    const Text right = in.text();
    const Text prefix = in.text();
    const Text suffix = in.text();
    fuzz::checkBetween(source, left, right, start, (flags & 1U) != 0);
    fuzz::checkAll(source, left, right, flags, maxLength, prefix, suffix, start);
    return 0;
}
