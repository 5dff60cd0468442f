#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Code page 936 as the system's code-page calls read and write it, in tables
// made once (on first use, thread-safe, never changed after) from ICU's
// windows-936-2000 converter, which has the same characters, and the
// system's own rules where ICU's differ:
// - writing, a character without a code takes the system's best fit where
//   there is one ("¥" A3A4, "É" A8A6, "²" "2", a soft hyphen "-"), which is
//   ICU's fallback mapping, except ICU's fallbacks to control codes (U+FFE9
//   to 0x1B and the like), which the system does not have;
// - writing, every unit without a code or best fit becomes one "?", an
//   ignorable one (U+200B, U+FEFF) and each half of a surrogate pair
//   included, where ICU writes nothing for an ignorable and one "?" a pair;
// - reading, a lead byte and the byte after it are one character whatever
//   that byte is, and a pair without a character becomes one "?" (ICU gives
//   U+FFFD and reads an ASCII byte after the lead byte on its own); a lead
//   byte at the end of the input, or before a zero byte, is a "?" of its own.
// tests/fixtures/codepage936 holds the system's answers these are held to.
namespace quorrin::gbk {

inline constexpr char16_t kSubstitute = u'?';

// Writing: the bytes of every UTF-16 unit, surrogates included: a value
// below 0x100 is one byte, a larger one a lead and a trail byte.
using UnitTable = std::array<std::uint16_t, 0x10000>;
[[nodiscard]] const UnitTable& unitTable();

inline constexpr bool isLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// Reading: the unit of every byte that is not a lead byte (the entries of
// the lead bytes are not used), and of every lead byte with every byte
// after it (the entries of a zero byte are not used).
using ByteTable = std::array<char16_t, 0x100>;
[[nodiscard]] const ByteTable& byteTable();

inline constexpr int kLeads = 0xFE - 0x81 + 1;
using PairTable = std::array<char16_t, static_cast<std::size_t>(kLeads) * 0x100>;
[[nodiscard]] const PairTable& pairTable();

inline constexpr std::size_t pairIndex(unsigned char lead, unsigned char next) {
    return static_cast<std::size_t>(lead - 0x81) * 0x100 + next;
}

}  // namespace quorrin::gbk
