/*
 * Checks a declared label before any lookup: first its length, then every byte against a fixed
 * ASCII set.
 */
#include "platform/stream/charset_label.h"

#include <algorithm>

namespace quorrin {

bool isPlainLabel(const Text& label) {
    constexpr int kMaxLabelLength = 64;
    // An empty label fails here, since all_of would accept an empty range.
    if (label.empty() || label.length() > kMaxLabelLength) {
        return false;
    }
    return std::all_of(label.view().begin(), label.view().end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.' || c == ':';
    });
}

}  // namespace quorrin
