/*
 * Escapes one UTF-8 field for JSON or TSV output, byte by byte. Bytes of 0x80 and above pass
 * through unchanged, so every byte of a multibyte character is kept and the UTF-8 stays whole.
 */
#include "app/terminal/field_escapes.h"

#include <array>
#include <cstdio>

namespace quorrin::terminal {

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    // Seven bytes: backslash, u, four hex digits and the NUL that snprintf writes.
                    std::array<char, 7> escape{};
                    std::snprintf(escape.data(), escape.size(), "\\u%04X",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escape.data();
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string tsvField(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            // Doubling the backslash keeps a real tab, written \t, apart from a backslash followed
            // by t, written \\t.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace quorrin::terminal
