#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code page 936 read and written by the tables of gbk_tables.h, that is as
// the system's code-page calls read and write it.
//
// The conversions write into `out`, at most `capacity` units or bytes, and
// `written` tells how many; each answers how much input it used, all of it
// unless the output was full first. They stop only between characters.
namespace quorrin::gbk {

// Code page 936 to UTF-16 units: one unit a character.
[[nodiscard]] std::size_t toUnits(std::string_view narrow, char16_t* out, std::size_t capacity,
                                  std::size_t& written);
[[nodiscard]] std::size_t unitCount(std::string_view narrow);

// UTF-16 units to code page 936: one or two bytes a unit.
[[nodiscard]] std::size_t fromUnits(std::u16string_view wide, char* out, std::size_t capacity,
                                    std::size_t& written);
[[nodiscard]] std::size_t byteCount(std::u16string_view wide);

// `wide` with each base character and the combining mark after it made one
// precomposed character, where there is one and code page 936 writes it
// (itself or by a best fit); otherwise the two stay apart, as the system's
// composite check leaves them.
[[nodiscard]] std::u16string precomposed(std::u16string_view wide);

// The quick way from UTF-8 into code page 936 for what pages are mostly made
// of: well-formed sequences of one to three bytes (the Basic Multilingual
// Plane). It stops before the first sequence it does not take, or when the
// output is full, always on a character boundary, so that a converter can
// take over from there with a fresh state.
[[nodiscard]] std::size_t fromUtf8(std::string_view utf8, char* out, std::size_t capacity,
                                   std::size_t& written);

}  // namespace quorrin::gbk
