/*
 * Extracts text lying between a left and a right marker. textBetween returns the first such piece
 * untrimmed, while textBetweenAll collects every piece, trimmed, with optional decoration and a
 * length filter. Positions from findText are 1-based, negative when nothing is found, and midText
 * takes the same 1-based start.
 */
#include "text/text_between.h"

#include "platform/text/literal.h"
#include "platform/text/text_ops.h"
#include "platform/window/pending_events.h"

namespace quorrin {

// Replaces each "#引号" in the marker with a double quote. textBetween and RegexMatcher::configured
// use this, but textBetweenAll does not.
Text expandQuotePlaceholder(const Text& marker) {
    static const Text placeholder = literalText("#引号");
    return replaceSubtext(marker, placeholder, Text("\""));
}

Text textBetween(const Text& source, const Text& leftMarker, const Text& rightMarker,
                 int startPosition, bool caseInsensitive) {
    const Text left = expandQuotePlaceholder(leftMarker);
    const Text right = expandQuotePlaceholder(rightMarker);
    // An empty marker would "match" anywhere; it marks nothing.
    if (left.empty() || right.empty()) {
        return {};
    }
    const int p = findText(source, left, startPosition, caseInsensitive);
    if (p < 0) {
        return {};
    }
    // Example: "[a][b]" searched from 1 finds "[" at 1, so b is 2, "]" is at 3, and the piece is
    // midText(source, 2, 1), which is "a".
    const int b = p + left.length();
    const int q = findText(source, right, b, caseInsensitive);
    if (q < 0) {
        return {};
    }
    return midText(source, b, q - b);
}

int textBetweenAll(const Text& source, const Text& leftMarker, const Text& rightMarker,
                   TextArray& results, bool caseSensitive, int maxLength, const Text& prefix,
                   const Text& suffix, bool includeLeft, bool includeRight, int startPosition) {
    results.clear();
    if (leftMarker.empty() || rightMarker.empty()) {
        return 0;
    }
    const bool ignoreCase = !caseSensitive;
    int pos = startPosition;
    for (;;) {
        const int l = findText(source, leftMarker, pos, ignoreCase);
        if (l < 0) {
            break;
        }
        const int afterLeft = l + leftMarker.length();
        const int r = findText(source, rightMarker, afterLeft, ignoreCase);
        if (r < 0) {
            break;
        }
        // After a piece that trims to empty, the next left marker is searched right after this
        // one. A non-empty piece, kept or not, moves pos on to the right marker below, so that
        // marker may open the next pair.
        pos = afterLeft;
        Text entry = trimBothEnds(midText(source, afterLeft, r - afterLeft));
        if (!prefix.empty() || !suffix.empty()) {
            entry = prefix + entry + suffix;
        }
        if (!entry.empty()) {
            if (includeLeft) {
                entry = leftMarker + entry;
            }
            if (includeRight) {
                entry += rightMarker;
            }
            // 0 means no limit. A negative limit keeps nothing, since no length is below it.
            if (maxLength == 0 || entry.length() < maxLength) {
                results.append(std::move(entry));
            }
            pos = r;
        }
        // Runs once for each pair found, whether or not its piece was kept.
        processPendingEvents();
    }
    return results.count();
}

}  // namespace quorrin
