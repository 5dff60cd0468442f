/*
 * Converts code page 936 to and from UTF-16, and UTF-8 into code page 936, by looking each
 * character up in the unit, byte and pair tables of gbk_tables.h. ASCII runs are copied in bulk,
 * sixteen bytes at a time with SSE2 and eight through a 64-bit word; everything else goes one
 * character at a time. Each conversion moves an input and an output pointer together and answers
 * the input used, setting `written`. unitCount and byteCount step by the same rules, so a measure
 * matches what the conversion writes.
 */
#include "platform/codepage/icu/gbk_codec.h"

#include <unicode/unorm2.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage/icu/gbk_tables.h"

namespace quorrin::gbk {
namespace {

// One high bit per byte of a 64-bit word; any of them set marks a non-ASCII byte.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The ASCII bytes before the first byte whose high bit `high` holds, in a
// word loaded from memory in its order.
int asciiBytesBefore(std::uint64_t high) {
    if constexpr (std::endian::native == std::endian::little) {
        // On little-endian the first byte in memory is the lowest, so a high bit set in byte 3
        // (bit 31) gives 31 / 8 = 3 ASCII bytes before it.
        return std::countr_zero(high) / 8;
    } else {
        return std::countl_zero(high) / 8;
    }
}

// Copies the ASCII bytes from `at` on, as far as the input and the room
// before `full` go; answers how many.
std::size_t copyAscii(const unsigned char* at, const unsigned char* end, char* to,
                      const char* full) {
    const std::size_t limit =
        std::min(static_cast<std::size_t>(end - at), static_cast<std::size_t>(full - to));
    std::size_t done = 0;
#if defined(__SSE2__)
    while (limit - done >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + done));
        // The whole block is stored before it is checked. Bytes past the first non-ASCII one still
        // lie inside the room, and the caller writes over them from the count returned.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + done), block);
        // One bit per byte's high bit, with the first byte in bit 0, so the trailing zeros count
        // the ASCII bytes.
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (high != 0) {
            return done + static_cast<std::size_t>(std::countr_zero(high));
        }
        done += 16;
    }
#endif
    while (limit - done >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at + done, 8);
        std::memcpy(to + done, at + done, 8);
        const std::uint64_t high = word & kHighBits;
        if (high != 0) {
            return done + static_cast<std::size_t>(asciiBytesBefore(high));
        }
        done += 8;
    }
    while (done < limit && at[done] < 0x80) {
        to[done] = static_cast<char>(at[done]);
        ++done;
    }
    return done;
}

bool isUtf8Trail(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Writes the table's bytes for one unit; false when there is no room for
// them before `full`.
bool putBytes(std::uint16_t mapped, char*& to, const char* full) {
    // A value above 0xFF is a pair with the lead byte high: 0xABCD writes 0xAB, then 0xCD.
    if (full - to < (mapped > 0xFF ? 2 : 1)) {
        return false;
    }
    if (mapped > 0xFF) {
        *to++ = static_cast<char>(mapped >> 8);
    }
    *to++ = static_cast<char>(mapped & 0xFF);
    return true;
}

bool isSurrogate(std::uint32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The unit of the character at `at` (before `end`) and how many bytes it
// takes: a lead byte and any byte after it but zero are one character.
struct Character {
    char16_t unit;
    int bytes;
};
Character readCharacter(const unsigned char* at, const unsigned char* end, const ByteTable& bytes,
                        const PairTable& pairs) {
    const unsigned char byte = *at;
    if (!isLead(byte)) {
        return {bytes[byte], 1};
    }
    // A lead byte at the end, or one before a zero, is a one-byte substitute, so the zero is still
    // read as its own character.
    if (end - at < 2 || at[1] == 0) {
        return {kSubstitute, 1};
    }
    return {pairs[pairIndex(byte, at[1])], 2};
}

}  // namespace

std::size_t fromUtf8(std::string_view utf8, char* out, std::size_t capacity, std::size_t& written) {
    const UnitTable& table = unitTable();
    const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = begin + utf8.size();
    const unsigned char* at = begin;
    char* to = out;
    char* const full = out + capacity;
    const auto finish = [&] {
        written = static_cast<std::size_t>(to - out);
        return static_cast<std::size_t>(at - begin);
    };
    while (at != end) {
        const std::size_t ascii = copyAscii(at, end, to, full);
        at += ascii;
        to += ascii;
        if (at == end || to == full) {
            break;
        }
        // A run of multi-byte characters, one after another.
        do {
            const unsigned char lead = *at;
            std::uint32_t c = 0;
            std::ptrdiff_t length = 0;
            // Three bytes (most of the BMP): an overlong form decodes below
            // U+0800; an encoded surrogate is malformed.
            if ((lead & 0xF0U) == 0xE0 && end - at >= 3 && isUtf8Trail(at[1]) &&
                isUtf8Trail(at[2])) {
                // E4 B8 AD decodes to 0x4E2D. An overlong E0 80 80 gives 0, which is below 0x800,
                // so length stays 0.
                c = ((lead & 0x0FU) << 12) | ((at[1] & 0x3FU) << 6) | (at[2] & 0x3FU);
                length = c >= 0x800 && !isSurrogate(c) ? 3 : 0;
            } else if (lead >= 0xC2 && lead <= 0xDF && end - at >= 2 && isUtf8Trail(at[1])) {
                c = ((lead & 0x1FU) << 6) | (at[1] & 0x3FU);
                length = 2;
            }
            // A four-byte lead, a stray trail byte, a cut-off sequence or no room for the bytes
            // all stop here, before the character, so a converter can take over from there.
            if (length == 0 || !putBytes(table[c], to, full)) {
                return finish();
            }
            at += length;
        } while (at != end && *at >= 0x80);
    }
    return finish();
}

std::size_t toUnits(std::string_view narrow, char16_t* out, std::size_t capacity,
                    std::size_t& written) {
    const ByteTable& bytes = byteTable();
    const PairTable& pairs = pairTable();
    const auto* const begin = reinterpret_cast<const unsigned char*>(narrow.data());
    const auto* const end = begin + narrow.size();
    const unsigned char* at = begin;
    char16_t* to = out;
    char16_t* const full = out + capacity;
    while (at != end && to != full) {
        // ASCII eight bytes at a time while there is room for them.
        if (end - at >= 8 && full - to >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, 8);
            if ((word & kHighBits) == 0) {
                for (int i = 0; i < 8; ++i) {
                    to[i] = at[i];
                }
                to += 8;
                at += 8;
                continue;
            }
        }
        // Each character writes exactly one unit, so checking `to` against `full` is check enough
        // for room.
        const Character c = readCharacter(at, end, bytes, pairs);
        *to++ = c.unit;
        at += c.bytes;
    }
    written = static_cast<std::size_t>(to - out);
    return static_cast<std::size_t>(at - begin);
}

std::size_t unitCount(std::string_view narrow) {
    const ByteTable& bytes = byteTable();
    const PairTable& pairs = pairTable();
    const auto* at = reinterpret_cast<const unsigned char*>(narrow.data());
    const auto* const end = at + narrow.size();
    std::size_t count = 0;
    for (; at != end; ++count) {
        // Steps through characters as toUnits does, one count per character.
        at += readCharacter(at, end, bytes, pairs).bytes;
    }
    return count;
}

std::size_t fromUnits(std::u16string_view wide, char* out, std::size_t capacity,
                      std::size_t& written) {
    const UnitTable& table = unitTable();
    std::size_t at = 0;
    char* to = out;
    // Stops at the first unit whose bytes do not fit, leaving `at` on that unit.
    while (at != wide.size() && putBytes(table[wide[at]], to, out + capacity)) {
        ++at;
    }
    written = static_cast<std::size_t>(to - out);
    return at;
}

std::size_t byteCount(std::u16string_view wide) {
    const UnitTable& table = unitTable();
    std::size_t count = 0;
    for (const char16_t unit : wide) {
        // Uses the same test as putBytes, so the count matches what fromUnits writes when it has
        // room.
        count += table[unit] > 0xFF ? 2 : 1;
    }
    return count;
}

std::u16string precomposed(std::u16string_view wide) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    // Without ICU's NFC data the units stay as they are.
    if (U_FAILURE(status)) {
        return std::u16string(wide);
    }
    const UnitTable& table = unitTable();
    std::u16string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (i + 1 < wide.size()) {
            const UChar32 composite = unorm2_composePair(nfc, wide[i], wide[i + 1]);
            // A negative answer means there is no composite. "e" followed by U+0301 composes to
            // U+00E9, which is taken only when the table maps it to something other than the
            // substitute.
            if (composite >= 0 && composite <= 0xFFFF && table[composite] != kSubstitute) {
                out += static_cast<char16_t>(composite);
                ++i;
                continue;
            }
        }
        out += wide[i];
    }
    return out;
}

}  // namespace quorrin::gbk
