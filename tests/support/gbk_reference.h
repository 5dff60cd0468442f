#pragma once

#include <string>
#include <string_view>

#include "platform/codepage/codepage.h"

// Code page 936 read and written a character at a time, each character
// through the call on its own (codepage936_table_test holds every one of
// them to the system's answer): the reference a whole text's conversion is
// checked against by the tests and the fuzz target alike.
namespace quorrin {

// A lead byte takes the byte after it along, unless the text ends there or
// that byte is zero.
[[nodiscard]] inline std::u16string gbkUnitsByCharacter(std::string_view narrow) {
    std::u16string units;
    for (std::size_t at = 0; at < narrow.size();) {
        const auto byte = static_cast<unsigned char>(narrow[at]);
        const bool pair =
            byte >= 0x81 && byte <= 0xFE && at + 1 < narrow.size() && narrow[at + 1] != '\0';
        const std::size_t length = pair ? 2 : 1;
        units += toUtf16(kCodePageGbk, narrow.substr(at, length));
        at += length;
    }
    return units;
}

[[nodiscard]] inline std::string gbkBytesByUnit(std::u16string_view wide) {
    std::string bytes;
    for (const char16_t unit : wide) {
        bytes += fromUtf16(kCodePageGbk, std::u16string_view(&unit, 1));
    }
    return bytes;
}

}  // namespace quorrin
