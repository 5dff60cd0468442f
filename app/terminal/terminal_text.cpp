#include "app/terminal/terminal_text.h"

#include <array>
#include <cstdio>

#include "text/codepage_conversion.h"

namespace quorrin::terminal {

std::optional<Text> codePage936Of(std::string_view utf8) {
    // A zero byte cannot reach here from an argument, but Text would cut
    // there; the round trip then differs and refuses it too.
    Text narrow = utf8ToGbk(Text(utf8));
    if (gbkToUtf8(narrow).view() != utf8) {
        return std::nullopt;
    }
    return narrow;
}

std::string utf8Of(const Text& text) {
    return gbkToUtf8(text).str();
}

std::string visibleText(std::string_view utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            shown += "\\t";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            std::array<char, 5> escape{};
            std::snprintf(escape.data(), escape.size(), "\\x%02X", byte);
            shown += escape.data();
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace quorrin::terminal
