// The code-page calls and the conversion routines on them, each against a
// reading of the input made independently of the quick paths: UTF-8 by
// ICU's converter over the whole input at once, code page 936 a character
// at a time, each character through the call on its own (every one of which
// codepage936_table_test holds to the system's answer).
#include <unicode/ucnv.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/codepage/codepage.h"
#include "platform/codepage/icu/icu_converter.h"
#include "tests/support/gbk_reference.h"
#include "text/codepage_conversion.h"

namespace quorrin::fuzz {
namespace {

// Drives the project's code-page calls and conversion routines with fuzz input and aborts on any
// disagreement, so the fuzzer reports it as a crash. The first input byte picks the code page and
// the wide-to-narrow flags. The remaining bytes are read two ways: as narrow text, and as
// little-endian UTF-16 units through unitsOf. Each result is compared with referenceUnits or
// referenceBytes, which use ICU for UTF-8 and the character-by-character GBK reading for every
// other code page, kCodePageAnsi included.
std::u16string icuUtf8ToUnits(std::string_view narrow) {
    const Converter converter = openConverter("UTF-8");
    // Each input byte yields at most one UTF-16 unit, so this leaves room for all units plus ICU's
    // terminating zero; a short buffer therefore never sets the failure status.
    std::u16string out(narrow.size() * 2 + 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()),
                                       static_cast<int32_t>(out.size()), narrow.data(),
                                       static_cast<int32_t>(narrow.size()), &status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    out.resize(static_cast<std::size_t>(size));
    return out;
}

std::string icuUnitsToUtf8(std::u16string_view wide) {
    const Converter converter = openConverter("UTF-8");
    // Four bytes per unit plus one covers the widest UTF-8 output per unit and ICU's terminating
    // zero.
    std::string out(wide.size() * 4 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size = ucnv_fromUChars(
        converter.get(), out.data(), static_cast<int32_t>(out.size()),
        reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    out.resize(static_cast<std::size_t>(size));
    return out;
}

std::u16string referenceUnits(unsigned codePage, std::string_view narrow) {
    return codePage == kCodePageUtf8 ? icuUtf8ToUnits(narrow) : gbkUnitsByCharacter(narrow);
}

std::string referenceBytes(unsigned codePage, std::u16string_view wide) {
    return codePage == kCodePageUtf8 ? icuUnitsToUtf8(wide) : gbkBytesByUnit(wide);
}

std::u16string unitsOf(std::string_view bytes) {
    std::u16string units;
    // Bytes pair up low byte first, and an odd last byte is dropped: 41 00 62 gives the single
    // unit 0x0041.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return units;
}

std::string bytesOf(std::u16string_view units) {
    std::string bytes;
    for (const char16_t u : units) {
        // Writes low byte first, so bytesOf undoes unitsOf.
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

// Measuring answers the size a conversion writes; a buffer one short fails.
void checkNarrowCall(unsigned codePage, std::string_view narrow) {
    const int length = static_cast<int>(narrow.size());
    // A null buffer of size zero asks only for the length the conversion would write.
    const int measured = multiByteToWideChar(codePage, 0, narrow.data(), length, nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(measured) + 1, u'\0');
    // The measured size must fit exactly, and one unit less must fail with 0. The short case is
    // skipped when measured is 1, because a size of 0 would turn the call back into a measurement.
    if (multiByteToWideChar(codePage, 0, narrow.data(), length, wide.data(), measured) !=
            measured ||
        (measured > 1 &&
         multiByteToWideChar(codePage, 0, narrow.data(), length, wide.data(), measured - 1) != 0)) {
        std::abort();
    }
    wide.resize(static_cast<std::size_t>(measured));
    if (wide != referenceUnits(codePage, narrow)) {
        std::abort();
    }
}

void checkWideCall(unsigned codePage, unsigned flags, std::u16string_view wide) {
    const int length = static_cast<int>(wide.size());
    const int measured = wideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0);
    std::string narrow(static_cast<std::size_t>(measured) + 1, '\0');
    if (wideCharToMultiByte(codePage, flags, wide.data(), length, narrow.data(), measured) !=
            measured ||
        (measured > 1 && wideCharToMultiByte(codePage, flags, wide.data(), length, narrow.data(),
                                             measured - 1) != 0)) {
        std::abort();
    }
    narrow.resize(static_cast<std::size_t>(measured));
    // With kCompositeCheck set, the output is held only to the size rules above, not to the
    // reference bytes.
    if (flags == 0 && narrow != referenceBytes(codePage, wide)) {
        std::abort();
    }
}

void checkRoutines(const Text& text, std::string_view raw) {
    const std::u16string gbkUnits = referenceUnits(kCodePageGbk, text.view());
    const std::u16string utf8Units = referenceUnits(kCodePageUtf8, text.view());
    // ansiToWide returns little-endian units ending in a zero unit; called without a code page, it
    // is held to the UTF-8 reading.
    if (ansiToWide(text, kCodePageGbk).str() != bytesOf(gbkUnits + u'\0') ||
        ansiToWide(text).str() != bytesOf(utf8Units + u'\0')) {
        std::abort();
    }
    if (gbkToUtf8(text) != Text(referenceBytes(kCodePageUtf8, gbkUnits)) ||
        utf8ToGbk(text) != Text(referenceBytes(kCodePageGbk, utf8Units)) ||
        utf8ToGbk(Text(text)) != utf8ToGbk(text)) {
        std::abort();
    }
    const ByteSet wide = gbkToWide(text, true);
    // Passing true leaves off the terminating zero unit; the default form adds one, and it is
    // checked only on non-empty text.
    if (wide.str() != bytesOf(gbkUnits) ||
        (!text.empty() && gbkToWide(text).str() != bytesOf(gbkUnits + u'\0'))) {
        std::abort();
    }
    // Wide text read back stops at its first zero unit; an odd byte is no unit.
    std::u16string units = unitsOf(raw);
    // find answers npos when there is no zero unit, so min keeps every unit; units A, 0, B are cut
    // to A.
    units.resize(std::min(units.size(), units.find(u'\0')));
    const ByteSet rawWide{std::string(raw)};
    if (wideToAnsi(rawWide, kCodePageGbk) != Text(referenceBytes(kCodePageGbk, units)) ||
        wideToAnsi(rawWide, kCodePageUtf8) != Text(referenceBytes(kCodePageUtf8, units))) {
        std::abort();
    }
    if (wideToGbk(rawWide) != Text(fromUtf16(kCodePageGbk, units, kCompositeCheck))) {
        std::abort();
    }
}

}  // namespace
}  // namespace quorrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrin;
    fuzz::FuzzInput in(data, size);
    const unsigned char flags = in.byte();
    const std::string_view raw = in.rest();
    // Bit 1 wins over bit 2, so a flags byte of 3 selects UTF-8.
    const unsigned codePage = (flags & 1U) != 0   ? kCodePageUtf8
                              : (flags & 2U) != 0 ? kCodePageAnsi
                                                  : kCodePageGbk;
    const unsigned wideFlags = (flags & 4U) != 0 ? kCompositeCheck : 0;

    // The buffer-size checks need at least one input byte; the whole-string and routine checks
    // below still run on empty input.
    if (!raw.empty()) {
        fuzz::checkNarrowCall(codePage, raw);
        fuzz::checkWideCall(codePage, wideFlags, fuzz::unitsOf(raw));
    }
    if (toUtf16(codePage, raw) != fuzz::referenceUnits(codePage, raw) ||
        fromUtf16(codePage, fuzz::unitsOf(raw)) !=
            fuzz::referenceBytes(codePage, fuzz::unitsOf(raw))) {
        std::abort();
    }
    fuzz::checkRoutines(Text(raw), raw);
    return 0;
}
