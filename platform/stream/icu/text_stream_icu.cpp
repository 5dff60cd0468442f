#include "platform/stream/text_stream.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/codepage/icu/gbk_codec.h"
#include "platform/codepage/icu/icu_converter.h"
#include "platform/codepage/icu/in_turns.h"
#include "platform/stream/charset_label.h"

namespace quorrin {
namespace {

struct LabelOverride {
    const char* label;
    const char* converter;
};

// Labels whose ICU converter reads fewer characters than the Windows one.
constexpr std::array kOverrides{
    LabelOverride{"gb2312", kGbkConverterName}, LabelOverride{"iso-8859-1", "windows-1252"},
    LabelOverride{"iso8859-1", "windows-1252"}, LabelOverride{"iso_8859-1", "windows-1252"},
    LabelOverride{"latin1", "windows-1252"},    LabelOverride{"l1", "windows-1252"},
};

// ICU's own comparison: case, "-", "_" and spaces are ignored.
const char* converterName(const Text& label) {
    for (const LabelOverride& entry : kOverrides) {
        if (ucnv_compareNames(label.c_str(), entry.label) == 0) {
            return entry.converter;
        }
    }
    return label.c_str();
}

constexpr std::size_t kChunkUnits = 4096;

// The decoded text as it grows: `written` bytes of result, then room.
struct Decoded {
    std::string bytes;
    std::size_t written = 0;

    [[nodiscard]] char* end() { return bytes.data() + written; }
    [[nodiscard]] std::size_t room() const { return bytes.size() - written; }
};

// Writes `units` in code page 936 after what `out` holds, as the code-page
// calls write them, growing it as needed.
void appendUnits(std::u16string_view units, Decoded& out) {
    while (!units.empty()) {
        std::size_t taken = 0;
        const std::size_t used = gbk::fromUnits(units, out.end(), out.room(), taken);
        out.written += taken;
        units.remove_prefix(used);
        if (!units.empty()) {
            out.bytes.resize(std::max<std::size_t>(out.bytes.size() * 2, 64));
        }
    }
}

// Reads `in` with `source` into UTF-16, a chunk at a time, and writes each
// chunk after what `out` holds. False when the converter fails.
bool appendConverted(UConverter* source, std::string_view in, Decoded& out) {
    std::array<UChar, kChunkUnits> chunk{};
    const char* at = in.data();
    const char* const end = in.data() + in.size();
    for (;;) {
        UChar* target = chunk.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(source, &target, chunk.data() + chunk.size(), &at, end, nullptr, true,
                       &status);
        appendUnits(std::u16string_view(reinterpret_cast<const char16_t*>(chunk.data()),
                                        static_cast<std::size_t>(target - chunk.data())),
                    out);
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            return U_SUCCESS(status);
        }
    }
}

// Code page 936 is read as the code-page calls read it, which is not how
// ICU reads a broken pair.
bool appendGbk(std::string_view in, Decoded& out) {
    std::array<char16_t, kChunkUnits> chunk{};
    while (!in.empty()) {
        std::size_t taken = 0;
        in.remove_prefix(gbk::toUnits(in, chunk.data(), chunk.size(), taken));
        appendUnits(std::u16string_view(chunk.data(), taken), out);
    }
    return true;
}

// Well-formed UTF-8 of the BMP goes the quick way; where that stops, ICU
// reads up to and including the next ASCII byte, which no malformed
// sequence takes in, so the quick way starts again on a character boundary.
// The quick way stops where the buffer is full; the converter grows it.
bool appendUtf8(UConverter* utf8, std::string_view in, Decoded& out) {
    const auto quick = [&](std::string_view rest) {
        std::size_t taken = 0;
        const std::size_t used = gbk::fromUtf8(rest, out.end(), out.room(), taken);
        out.written += taken;
        return used;
    };
    const auto convert = [&](std::string_view piece) { return appendConverted(utf8, piece, out); };
    return inTurns(in, quick, convert, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isNamed(UConverter* converter, std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    const char* own = ucnv_getName(converter, &status);
    return U_SUCCESS(status) && own != nullptr && std::string_view(own) == name;
}

}  // namespace

std::optional<Text> readStreamText(const ByteSet& bytes, const Text& charset) {
    if (!isPlainLabel(charset)) {
        return std::nullopt;
    }
    const Converter converter = openConverter(converterName(charset));
    if (!converter) {
        return std::nullopt;
    }
    // Mostly no longer than the input: UTF-8 and single-byte sets never grow
    // into code page 936 but by substitutions; grown when it falls short.
    // Zero bytes convert like any other; the text is cut at the first one.
    Decoded out{std::string(bytes.view().size(), '\0')};
    bool converted = false;
    if (isNamed(converter.get(), "UTF-8")) {
        converted = appendUtf8(converter.get(), bytes.view(), out);
    } else if (isNamed(converter.get(), kGbkConverterName)) {
        converted = appendGbk(bytes.view(), out);
    } else {
        converted = appendConverted(converter.get(), bytes.view(), out);
    }
    if (!converted) {
        return std::nullopt;
    }
    out.bytes.resize(out.written);
    return Text(std::move(out.bytes));
}

}  // namespace quorrin
