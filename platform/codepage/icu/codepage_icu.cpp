#include "platform/codepage/codepage.h"

#include <unicode/ucnv.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codepage/icu/gbk_codec.h"
#include "platform/codepage/icu/icu_converter.h"

// Code page 936 (and 0, the ANSI code page, which is 936 here) is read and
// written by the tables of gbk_tables.h; UTF-8 by ICU.
namespace quorrin {
namespace {

bool isGbk(unsigned codePage) {
    return codePage == kCodePageAnsi || codePage == kCodePageGbk;
}

// Any negative length means zero-terminated, as the system reads it.
template <typename Unit>
std::size_t unitCount(const Unit* units, int length) {
    if (length >= 0) {
        return static_cast<std::size_t>(length);
    }
    std::size_t n = 0;
    while (units[n] != 0) {
        ++n;
    }
    return n + 1;  // the terminator is converted too
}

// The size a call answers: with no buffer the measure, else the size
// written when all of the input fitted, and 0 when it did not.
template <typename Convert, typename Measure>
int answer(std::size_t inputSize, int capacity, Convert convert, Measure measure) {
    if (capacity == 0) {
        return static_cast<int>(measure());
    }
    std::size_t written = 0;
    const std::size_t used = convert(static_cast<std::size_t>(capacity), written);
    return used == inputSize ? static_cast<int>(written) : 0;
}

// ICU's answer to a conversion call: on measuring (capacity 0) the preflight
// length, which ICU reports with a buffer overflow; with a buffer the length
// written, and 0 for any failure, a buffer too small included.
int icuAnswer(int32_t size, UErrorCode status, int capacity) {
    if (capacity == 0) {
        return (U_SUCCESS(status) || status == U_BUFFER_OVERFLOW_ERROR) ? size : 0;
    }
    return U_SUCCESS(status) ? size : 0;
}

}  // namespace

int multiByteToWideChar(unsigned codePage, unsigned flags, const char* narrow, int length,
                        char16_t* wide, int capacity) {
    (void)flags;
    if (narrow == nullptr || length == 0 || capacity < 0 || (capacity > 0 && wide == nullptr)) {
        return 0;
    }
    const std::string_view in(narrow, unitCount(narrow, length));
    if (isGbk(codePage)) {
        return answer(
            in.size(), capacity,
            [&](std::size_t room, std::size_t& written) {
                return gbk::toUnits(in, wide, room, written);
            },
            [&] { return gbk::unitCount(in); });
    }
    const Converter converter = codePage == kCodePageUtf8 ? openConverter("UTF-8") : nullptr;
    if (!converter) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size =
        ucnv_toUChars(converter.get(), capacity == 0 ? nullptr : reinterpret_cast<UChar*>(wide),
                      capacity, in.data(), static_cast<int32_t>(in.size()), &status);
    return icuAnswer(size, status, capacity);
}

int wideCharToMultiByte(unsigned codePage, unsigned flags, const char16_t* wide, int length,
                        char* narrow, int capacity) {
    if (wide == nullptr || length == 0 || capacity < 0 || (capacity > 0 && narrow == nullptr)) {
        return 0;
    }
    std::u16string_view in(wide, unitCount(wide, length));
    if (isGbk(codePage)) {
        std::u16string composed;
        if ((flags & kCompositeCheck) != 0) {
            composed = gbk::precomposed(in);
            in = composed;
        }
        return answer(
            in.size(), capacity,
            [&](std::size_t room, std::size_t& written) {
                return gbk::fromUnits(in, narrow, room, written);
            },
            [&] { return gbk::byteCount(in); });
    }
    const Converter converter = codePage == kCodePageUtf8 ? openConverter("UTF-8") : nullptr;
    if (!converter) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size = ucnv_fromUChars(converter.get(), capacity == 0 ? nullptr : narrow,
                                         capacity, reinterpret_cast<const UChar*>(in.data()),
                                         static_cast<int32_t>(in.size()), &status);
    return icuAnswer(size, status, capacity);
}

}  // namespace quorrin
