/*
 * Tests the build's multiByteToWideChar and wideCharToMultiByte for code page 936, for code page 0
 * (which the tests expect to behave as 936) and for UTF-8, plus the whole-string toUtf16 and
 * fromUtf16. toWide and toNarrow call each conversion twice: once with capacity 0 to measure, then
 * with a buffer of exactly that size, so every table row also checks that the measure and the
 * write agree. The tables run under SCOPED_TRACE so a failure names its row, and rows with a
 * wineDiffers reason are skipped when testing::underWine() is true. Further tests cover buffers
 * one short, refused arguments and a round trip of the double-byte range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "tests/support/under_wine.h"

namespace quorrin {
namespace {

// Both directions with the Windows conventions: capacity 0 measures, a
// buffer too small fails with 0, length -1 takes the terminator along. The
// same cases run against the system's own calls on Windows; what code page
// 936 gives for every single input is in codepage936_table_test.cpp.
std::u16string toWide(unsigned codePage, const std::string& narrow, int length) {
    // A null buffer with capacity 0 asks only for the number of UTF-16 units, including the
    // terminator's unit when length is negative; a failure also answers 0.
    const int units = multiByteToWideChar(codePage, 0, narrow.c_str(), length, nullptr, 0);
    // When the measure is 0 the string is empty and the second call gets capacity 0 again, so it
    // measures rather than writes and the EXPECT below still holds.
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    const int written =
        multiByteToWideChar(codePage, 0, narrow.c_str(), length, wide.data(), units);
    // The result is returned even on a mismatch, so the caller's comparison shows what was
    // actually written.
    EXPECT_EQ(written, units);
    return wide;
}

std::string toNarrow(unsigned codePage, const std::u16string& wide, int length,
                     unsigned flags = 0) {
    // flags go to both calls, so a flag such as kCompositeCheck, which changes the output length,
    // is counted by the measure as well.
    const int bytes = wideCharToMultiByte(codePage, flags, wide.c_str(), length, nullptr, 0);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    const int written =
        wideCharToMultiByte(codePage, flags, wide.c_str(), length, narrow.data(), bytes);
    EXPECT_EQ(written, bytes);
    return narrow;
}

// Returns int because the conversion calls take int lengths; it serves both for lengths passed in
// and for sizes compared.
int byteCount(const std::string& s) {
    return static_cast<int>(s.size());
}

// One to-wide row. Where length is negative, the expected text carries the terminator as a real
// unit, which is why those rows build the u16string with an explicit size.
struct ToWideCase {
    std::string name;
    unsigned codePage;
    std::string narrow;
    int length;  // -1: zero-terminated
    std::u16string expected;
    // Why wine answers otherwise than Windows, where it does.
    const char* wineDiffers = nullptr;
};

TEST(MultiByteToWideChar, Cases) {
    const std::vector<ToWideCase> cases = {
        {"code page 936", kCodePageGbk, "\xD6\xD0\xCE\xC4", 4, u"\u4E2D\u6587"},
        {"code page 0 is 936", kCodePageAnsi, "\xD6\xD0\xCE\xC4", 4, u"\u4E2D\u6587"},
        {"utf-8", kCodePageUtf8, "\xE4\xB8\xAD\xE6\x96\x87", 6, u"\u4E2D\u6587"},
        {"length -1 includes the terminator", kCodePageGbk, "a\xD6\xD0", -1,
         std::u16string(u"a\u4E2D\0", 3)},
        {"explicit length stops early", kCodePageGbk, "abc", 2, u"ab"},
        {"0x80 is the euro sign", kCodePageGbk, "\x80", 1, u"\u20AC"},
        {"surrogate pair from utf-8", kCodePageUtf8, "\xF0\x9F\x98\x80", 4, u"\U0001F600"},
        // A lead byte is read with the byte after it, whatever that is.
        {"stray lead byte before ascii", kCodePageGbk, "\x81 a", 3, u"?a"},
        {"stray lead byte at the end", kCodePageGbk, "a\x81", 2, u"a?"},
        {"stray lead byte before the terminator", kCodePageGbk, "a\x81", -1,
         std::u16string(u"a?\0", 3)},
        {"any negative length is zero-terminated", kCodePageGbk, "ab", -2,
         std::u16string(u"ab\0", 3)},
        {"invalid utf-8 byte", kCodePageUtf8,
         "a\xFF"
         "b",
         3, u"a\uFFFDb"},
        {"utf-8 lead without its continuation", kCodePageUtf8, "a\xC3(", 3, u"a\uFFFD("},
        {"truncated utf-8 at the end", kCodePageUtf8, "a\xE4\xB8", 3, u"a\uFFFD"},
        // One U+FFFD for each most of a sequence that could have begun a
        // character, as Windows 10 reads it (and ICU, the Unicode practice).
        {"cut utf-8 sequence before ascii", kCodePageUtf8, "\xE0 \xC0", 3, u"\uFFFD \uFFFD",
         "wine takes the bytes after a cut sequence near the end into it"},
        {"encoded surrogate in utf-8", kCodePageUtf8, "\xED\xA0\x80", 3, u"\uFFFD\uFFFD\uFFFD",
         "wine reads ED A0 as one broken sequence, though A0 cannot follow ED"},
    };
    for (const ToWideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A row with a wineDiffers reason runs everywhere except under wine, where its answer is
        // known to differ.
        if (c.wineDiffers != nullptr && testing::underWine()) {
            continue;
        }
        const std::u16string got = toWide(c.codePage, c.narrow, c.length);
        // Sizes are compared first, so a result that is too long or too short is reported plainly
        // before the content comparison.
        EXPECT_EQ(got.size(), c.expected.size());
        EXPECT_EQ(got, c.expected);
    }
}

// The four bytes measure 2 units, so capacity 1 fails with 0. With length -1 the result is three
// units, the two characters and a zero: capacity 2 fails, while capacity 3 returns 3 and the
// buffer holds all three.
TEST(MultiByteToWideChar, BufferTooSmallFailsAndWritesOnlyWhatFits) {
    const std::string narrow = "\xD6\xD0\xCE\xC4";
    EXPECT_EQ(multiByteToWideChar(kCodePageGbk, 0, narrow.c_str(), 4, nullptr, 0), 2);
    std::u16string one(1, u'x');
    EXPECT_EQ(multiByteToWideChar(kCodePageGbk, 0, narrow.c_str(), 4, one.data(), 1), 0);
    // With -1 the terminator needs its own unit.
    std::u16string two(2, u'x');
    EXPECT_EQ(multiByteToWideChar(kCodePageGbk, 0, narrow.c_str(), -1, two.data(), 2), 0);
    std::u16string three(3, u'x');
    EXPECT_EQ(multiByteToWideChar(kCodePageGbk, 0, narrow.c_str(), -1, three.data(), 3), 3);
    EXPECT_EQ(three, std::u16string(u"\u4E2D\u6587\0", 3));
}

// Each call answers 0: null input, length 0, negative capacity, null output with a nonzero
// capacity, and a code page number the build does not know.
TEST(MultiByteToWideChar, RejectsWhatItCannotRead) {
    char16_t out[8] = {};
    EXPECT_EQ(multiByteToWideChar(kCodePageGbk, 0, nullptr, -1, out, 8), 0);
    EXPECT_EQ(multiByteToWideChar(kCodePageGbk, 0, "abc", 0, out, 8), 0);
    EXPECT_EQ(multiByteToWideChar(kCodePageGbk, 0, "abc", 3, out, -1), 0);
    EXPECT_EQ(multiByteToWideChar(kCodePageGbk, 0, "abc", 3, nullptr, 8), 0);
    EXPECT_EQ(multiByteToWideChar(12345, 0, "abc", 3, out, 8), 0);
}

// One to-narrow row; flags reach both the measuring call and the writing call through toNarrow.
struct ToNarrowCase {
    std::string name;
    unsigned codePage;
    std::u16string wide;
    int length;  // -1: zero-terminated
    unsigned flags;
    std::string expected;
};

TEST(WideCharToMultiByte, Cases) {
    const std::vector<ToNarrowCase> cases = {
        {"code page 936", kCodePageGbk, u"\u4E2D\u6587", 2, 0, "\xD6\xD0\xCE\xC4"},
        {"code page 0 is 936", kCodePageAnsi, u"\u4E2D\u6587", 2, 0, "\xD6\xD0\xCE\xC4"},
        {"utf-8", kCodePageUtf8, u"\u4E2D\u6587", 2, 0, "\xE4\xB8\xAD\xE6\x96\x87"},
        {"length -1 includes the terminator", kCodePageGbk, u"a\u4E2D", -1, 0,
         std::string("a\xD6\xD0\0", 4)},
        {"full-width space", kCodePageGbk, u"\u3000", 1, 0, "\xA1\xA1"},
        {"euro sign is 0x80", kCodePageGbk, u"\u20AC", 1, 0, "\x80"},
        {"unmappable character", kCodePageGbk,
         u"a\u0E01"
         "b",
         3, 0, "a?b"},
        // Each unit of the pair is a character the code page lacks.
        {"surrogate pair without a code-936 form", kCodePageGbk, u"\U0001F600", 2, 0, "??"},
        {"surrogate pair to utf-8", kCodePageUtf8, u"\U0001F600", 2, 0, "\xF0\x9F\x98\x80"},
        {"unpaired high surrogate to utf-8", kCodePageUtf8,
         u"a\xD800"
         "b",
         3, 0,
         "a\xEF\xBF\xBD"
         "b"},
        {"unpaired low surrogate to utf-8", kCodePageUtf8, u"a\xDC00", 2, 0, "a\xEF\xBF\xBD"},
        {"unpaired surrogate at the end", kCodePageUtf8, u"a\xD800", 2, 0, "a\xEF\xBF\xBD"},
        {"unpaired surrogate to 936", kCodePageGbk,
         u"a\xD800"
         "b",
         3, 0, "a?b"},
        {"composite check precomposes", kCodePageGbk, u"e\u0301", 2, kCompositeCheck, "\xA8\xA6"},
    };
    for (const ToNarrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string got = toNarrow(c.codePage, c.wide, c.length, c.flags);
        // Sizes are compared as int first, so a length mismatch reads plainly.
        EXPECT_EQ(byteCount(got), byteCount(c.expected));
        EXPECT_EQ(got, c.expected);
    }
}

// Two units measure 4 bytes, or 5 with length -1 since the terminator takes a byte. A three-byte
// buffer fails with 0 rather than giving a cut result, and a buffer of exactly 4 is enough.
TEST(WideCharToMultiByte, BufferTooSmallFails) {
    const std::u16string wide = u"\u4E2D\u6587";
    EXPECT_EQ(wideCharToMultiByte(kCodePageGbk, 0, wide.c_str(), 2, nullptr, 0), 4);
    EXPECT_EQ(wideCharToMultiByte(kCodePageGbk, 0, wide.c_str(), -1, nullptr, 0), 5);
    char small[3] = {};
    EXPECT_EQ(wideCharToMultiByte(kCodePageGbk, 0, wide.c_str(), 2, small, 3), 0);
    char exact[4] = {};
    EXPECT_EQ(wideCharToMultiByte(kCodePageGbk, 0, wide.c_str(), 2, exact, 4), 4);
    EXPECT_EQ(std::string(exact, 4), "\xD6\xD0\xCE\xC4");
}

// The same refusals as in the other direction: null input, length 0, null output with capacity 8,
// and an unknown code page.
TEST(WideCharToMultiByte, RejectsWhatItCannotRead) {
    char out[8] = {};
    EXPECT_EQ(wideCharToMultiByte(kCodePageGbk, 0, nullptr, -1, out, 8), 0);
    EXPECT_EQ(wideCharToMultiByte(kCodePageGbk, 0, u"abc", 0, out, 8), 0);
    EXPECT_EQ(wideCharToMultiByte(kCodePageGbk, 0, u"abc", 3, nullptr, 8), 0);
    EXPECT_EQ(wideCharToMultiByte(54321, 0, u"abc", 3, out, 8), 0);
}

// Every double-byte character of code page 936 comes back as itself.
TEST(CodePageRoundTrip, EveryDoubleByteCharacterOfTheChineseRange) {
    // The lead bytes B0 to F7 number 72 and the trail bytes A1 to FE number 94. The input is
    // therefore 6768 pairs, or 13536 bytes, and must give 6768 units with no U+FFFD, then convert
    // back to the same bytes.
    std::string all;
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            all.push_back(static_cast<char>(lead));
            all.push_back(static_cast<char>(trail));
        }
    }
    const std::u16string wide = toWide(kCodePageGbk, all, byteCount(all));
    EXPECT_EQ(wide.size(), all.size() / 2);
    EXPECT_EQ(wide.find(u'\uFFFD'), std::u16string::npos);
    EXPECT_EQ(toNarrow(kCodePageGbk, wide, static_cast<int>(wide.size())), all);
}

}  // namespace
}  // namespace quorrin

namespace quorrin {
namespace {

// The wrappers take the whole string. The test expects the zero byte in the middle to come through
// as a zero unit and back rather than end the text, and an empty input to give an empty result,
// whereas the buffer calls refuse length 0.
TEST(WholeStringConversion, EveryByteAndUnitIsConvertedZerosIncluded) {
    const std::string gbk("\xBE\xF4\x00\xBC\xA3", 5);  // 爵, a zero byte, 迹
    const std::u16string wide = toUtf16(kCodePageGbk, gbk);
    EXPECT_EQ(wide, (std::u16string{u'\u7235', u'\0', u'\u8FF9'}));
    EXPECT_EQ(fromUtf16(kCodePageGbk, wide), gbk);
    EXPECT_EQ(fromUtf16(kCodePageUtf8, wide), std::string("\xE7\x88\xB5\x00\xE8\xBF\xB9", 7));
    EXPECT_EQ(toUtf16(kCodePageUtf8, "\xF0\x9F\x98\x80"), u"\U0001F600");  // a surrogate pair
    EXPECT_EQ(toUtf16(kCodePageGbk, ""), u"");
    EXPECT_EQ(fromUtf16(kCodePageGbk, u""), "");
}

TEST(WholeStringConversion, FlagsReachTheConversion) {
    // e and a combining acute accent: é (A8 A6) only when precomposed.
    EXPECT_EQ(fromUtf16(kCodePageGbk, u"e\u0301", kCompositeCheck), "\xA8\xA6");
    // Without the flag the combining accent is converted on its own, and code page 936 has no form
    // for it, so it becomes a question mark after the e.
    EXPECT_EQ(fromUtf16(kCodePageGbk, u"e\u0301"), "e?");
}

}  // namespace
}  // namespace quorrin
