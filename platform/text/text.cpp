/*
 * Builds Text by cutting its bytes at the first zero, guards TextArray's 1-based reads, and writes
 * all three stream forms through one quoting routine.
 */
#include "platform/text/text.h"

#include <algorithm>
#include <ostream>

namespace quorrin {

Text::Text(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find('\0'))) {}

Text::Text(std::string&& bytes) : bytes_(std::move(bytes)) {
    // find gives npos when no zero is present, so min keeps the full size.
    bytes_.resize(std::min(bytes_.size(), bytes_.find('\0')));
}

const Text& TextArray::at(int index1) const {
    // A shared empty text, so an out-of-range read still returns a valid reference.
    static const Text kEmpty;
    if (index1 < 1 || index1 > count()) {
        return kEmpty;
    }
    return items_[static_cast<std::size_t>(index1 - 1)];
}

namespace {

std::ostream& writeQuoted(std::ostream& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out << '"';
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Quotes and backslashes are escaped too, so no delimiter appears unescaped; byte 0x0A
        // becomes \x0A.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out << ch;
        } else {
            out << "\\x" << kHex[c >> 4] << kHex[c & 0x0F];
        }
    }
    return out << '"';
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Text& t) {
    return writeQuoted(out, t.view());
}

std::ostream& operator<<(std::ostream& out, const ByteSet& b) {
    return writeQuoted(out, b.view());
}

std::ostream& operator<<(std::ostream& out, const TextArray& items) {
    out << '{';
    // Empty before the first item, giving {"a", "b"} with no leading separator.
    const char* separator = "";
    for (const Text& item : items.items()) {
        out << separator << item;
        separator = ", ";
    }
    return out << '}';
}

}  // namespace quorrin
