#include "platform/stream/text_stream.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/codepage/codepage.h"
#include "platform/com/com_apartment.h"
#include "platform/stream/charset_label.h"
#include "platform/stream/win32/charset_code_page.h"

// The body is read in the declared set by the system's own calls: the set's
// code page from the charset database, then MultiByteToWideChar, then
// WideCharToMultiByte into code page 936, which writes "?" for what it lacks.
namespace quorrin {
namespace {

constexpr unsigned kUtf16Le = 1200;
constexpr unsigned kUtf16Be = 1201;

// UTF-16 is not a code page MultiByteToWideChar reads: its units are put
// together here; an odd last byte is a broken unit.
std::u16string utf16Units(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(
            static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    if (bytes.size() % 2 != 0) {
        units.push_back(u'\uFFFD');
    }
    return units;
}

std::optional<std::u16string> decode(unsigned codePage, std::string_view bytes) {
    if (codePage == kUtf16Le || codePage == kUtf16Be) {
        return utf16Units(bytes, codePage == kUtf16Be);
    }
    if (bytes.empty()) {
        return std::u16string();
    }
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size == 0) {
        return std::nullopt;  // a code page the system cannot read
    }
    std::u16string units(static_cast<std::size_t>(size), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(units.data()),
                        size);
    return units;
}

}  // namespace

std::optional<Text> readStreamText(const ByteSet& bytes, const Text& charset) {
    if (!isPlainLabel(charset)) {
        return std::nullopt;
    }
    // The charset database is a COM object; entering for the call leaves the
    // thread as it came in.
    const ComApartment apartment;
    const std::optional<unsigned> codePage = codePageOf(charset);
    if (!codePage) {
        return std::nullopt;
    }
    const std::optional<std::u16string> units = decode(*codePage, bytes.view());
    if (!units) {
        return std::nullopt;
    }
    // The text ends before the first zero unit, as a Text does.
    return Text(fromUtf16(kCodePageGbk, *units));
}

}  // namespace quorrin
