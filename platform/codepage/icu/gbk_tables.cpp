#include "platform/codepage/icu/gbk_tables.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <string>
#include <vector>

#include "platform/codepage/icu/icu_converter.h"

namespace quorrin::gbk {
namespace {

bool isSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// One "?" for every unit ICU finds no byte for, ignorable or not.
void substituteEveryUnit(const void* /*context*/, UConverterFromUnicodeArgs* args,
                         const UChar* /*codeUnits*/, int32_t length, UChar32 /*codePoint*/,
                         UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) {
        return;  // reset, close or clone: nothing to write
    }
    *status = U_ZERO_ERROR;
    const std::string marks(static_cast<std::size_t>(length), static_cast<char>(kSubstitute));
    ucnv_cbFromUWriteBytes(args, marks.data(), length, 0, status);
}

// Calls `take(source index, first output index, output count)` for every run
// of output that came from one source index, by the offsets ICU reports.
template <typename Take>
void forEachSource(const std::vector<int32_t>& offsets, std::size_t produced, Take take) {
    for (std::size_t i = 0; i < produced;) {
        std::size_t end = i + 1;
        while (end < produced && offsets[end] == offsets[i]) {
            ++end;
        }
        if (offsets[i] >= 0) {
            take(static_cast<std::size_t>(offsets[i]), i, end - i);
        }
        i = end;
    }
}

// Every unit but the surrogates in one call, best fits on; the offsets tie
// each output byte to the unit it came from.
UnitTable readUnitTable() {
    UnitTable table{};
    table.fill(kSubstitute);
    const Converter converter = openConverter(kGbkConverterName);
    if (!converter) {
        return table;
    }
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFallback(converter.get(), true);
    ucnv_setFromUCallBack(converter.get(), substituteEveryUnit, nullptr, nullptr, nullptr, &status);
    std::u16string all;
    for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
        if (!isSurrogate(unit)) {
            all.push_back(static_cast<char16_t>(unit));
        }
    }
    std::string bytes(all.size() * 2, '\0');
    std::vector<int32_t> offsets(bytes.size(), -1);
    char* target = bytes.data();
    const auto* source = reinterpret_cast<const UChar*>(all.data());
    const auto* const sourceEnd = source + all.size();
    ucnv_fromUnicode(converter.get(), &target, bytes.data() + bytes.size(), &source, sourceEnd,
                     offsets.data(), true, &status);
    if (U_FAILURE(status) || source != sourceEnd) {
        return table;
    }
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]));
    };
    forEachSource(offsets, static_cast<std::size_t>(target - bytes.data()),
                  [&](std::size_t from, std::size_t at, std::size_t count) {
                      const char16_t unit = all[from];
                      if (count == 2) {
                          table[unit] = static_cast<std::uint16_t>(byte(at) << 8 | byte(at + 1));
                      } else if (count == 1 && (byte(at) >= 0x20 || unit < 0x20)) {
                          table[unit] = byte(at);
                      }
                  });
    return table;
}

// Each byte that is not a lead byte alone; then every lead byte with every
// trail byte (0x40..0xFE), one pair after the other, in one call: a pair
// read as one unit gives one unit whose offset is the pair's first byte.
// Whatever ICU reads otherwise, and every other byte after a lead byte,
// stays "?".
ByteTable readByteTable() {
    ByteTable table{};
    table.fill(kSubstitute);
    const Converter converter = openConverter(kGbkConverterName);
    if (!converter) {
        return table;
    }
    for (int byte = 0; byte <= 0xFF; ++byte) {
        if (isLead(static_cast<unsigned char>(byte))) {
            continue;
        }
        const char in = static_cast<char>(byte);
        UChar unit = 0;
        UErrorCode status = U_ZERO_ERROR;
        if (ucnv_toUChars(converter.get(), &unit, 1, &in, 1, &status) == 1 && U_SUCCESS(status)) {
            table[static_cast<std::size_t>(byte)] = unit;
        }
    }
    return table;
}

PairTable readPairTable() {
    PairTable table{};
    table.fill(kSubstitute);
    const Converter converter = openConverter(kGbkConverterName);
    if (!converter) {
        return table;
    }
    std::string pairs;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            pairs += static_cast<char>(lead);
            pairs += static_cast<char>(trail);
        }
    }
    std::u16string units(pairs.size() * 2, u'\0');
    std::vector<int32_t> offsets(units.size(), -1);
    auto* target = reinterpret_cast<UChar*>(units.data());
    const char* source = pairs.data();
    const char* const sourceEnd = pairs.data() + pairs.size();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter.get(), &target, target + units.size(), &source, sourceEnd,
                   offsets.data(), true, &status);
    if (U_FAILURE(status) || source != sourceEnd) {
        return table;
    }
    const std::size_t produced =
        static_cast<std::size_t>(target - reinterpret_cast<UChar*>(units.data()));
    // A pair is taken only when exactly one unit starts at its first byte
    // and the next unit (if any) starts at the next pair.
    for (std::size_t i = 0; i < produced; ++i) {
        const auto from = static_cast<std::size_t>(offsets[i]);
        const bool pairStart = offsets[i] >= 0 && from % 2 == 0;
        const bool alone = i + 1 == produced || offsets[i + 1] == static_cast<int32_t>(from + 2);
        const bool first = i == 0 || offsets[i - 1] != offsets[i];
        if (pairStart && alone && first) {
            const auto lead = static_cast<unsigned char>(pairs[from]);
            const auto trail = static_cast<unsigned char>(pairs[from + 1]);
            table[pairIndex(lead, trail)] = units[i];
        }
    }
    return table;
}

}  // namespace

const UnitTable& unitTable() {
    static const UnitTable table = readUnitTable();
    return table;
}

const ByteTable& byteTable() {
    static const ByteTable table = readByteTable();
    return table;
}

const PairTable& pairTable() {
    static const PairTable table = readPairTable();
    return table;
}

}  // namespace quorrin::gbk
