/*
 * Checks readStreamText, which decodes a byte body under a character-set label into a
 * code-page-936 Text, or returns nothing when the label is refused. Each case gives the body, the
 * label and the expected bytes. Cases that carry a wine reason are skipped when
 * testing::underWine() reports true. The rows cover several sets and both upper- and lower-case
 * labels. They cover '?' or best-fit bytes for characters the target lacks or for broken input,
 * and the result ending at the first zero byte. They cover labels that are unknown, empty,
 * path-like, carry options or are too long.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/stream/text_stream.h"
#include "tests/support/under_wine.h"

namespace quorrin {
namespace {

using namespace std::string_literals;

struct StreamCase {
    const char* name;
    std::string body;
    std::string charset;
    std::optional<std::string> expected;  // code-page-936 bytes; nothing = refused
    // Why wine answers otherwise than Windows, where it does.
    const char* wineDiffers = nullptr;
};

TEST(ReadStreamText, DecodesTheDeclaredSetIntoCodePage936) {
    // The "s" suffix keeps embedded zero bytes in the std::string bodies; without it they would be
    // cut at the first zero. "utf8" without a hyphen is accepted as a label.
    const std::vector<StreamCase> cases{
        {"utf-8 Chinese", "\xE4\xB8\xAD\xE6\x96\x87 ok", "utf-8", "\xD6\xD0\xCE\xC4 ok"},
        {"label in upper case", "\xE4\xB8\xAD", "UTF-8", "\xD6\xD0"},
        {"big5", "\xA4\xA4\xA4\xE5", "big5", "\xD6\xD0\xCE\xC4"},
        {"iso-8859-1 letter", "caf\xE9", "iso-8859-1", "caf\xA8\xA6"},
        // Read as windows-1252, as Windows does: 0x80 is the euro sign.
        {"iso-8859-1 euro byte", "\x80", "ISO-8859-1", "\x80"},
        // A GBK character outside GB2312 survives a page labelled gb2312.
        {"gb2312 label reads GBK", "\x81\x40\xD6\xD0", "GB2312", "\x81\x40\xD6\xD0"},
        {"gbk", "\xD6\xD0", "GBK", "\xD6\xD0"},
        {"gb18030 four-byte character", "\xD6\xD0\x81\x30\x84\x36", "gb18030", "\xD6\xD0\xA3\xA4",
         "wine's MultiByteToWideChar has no code page 54936"},
        {"utf-16le needs its zero bytes", "A\0B\0\x2D\x4E"s, "utf-16le", "AB\xD6\xD0"},
        {"zero byte ends the text", "ab\0cd"s, "utf-8", "ab"},
        {"zero byte first", "\0abc"s, "utf-8", ""},
        {"empty body", "", "utf-8", ""},
        // Each unit of its surrogate pair is a character code page 936 lacks.
        {"character code page 936 lacks", "a\xF0\x9F\x98\x80z", "utf-8", "a??z"},
        {"best fit for a character code page 936 lacks", "\xC2\xA5 5", "utf-8", "\xA3\xA4 5"},
        {"ignorable character", "a\xE2\x80\x8Bz", "utf-8", "a?z"},
        {"windows-1252 quotes", "\x93q\x94", "windows-1252", "\xA1\xB0q\xA1\xB1"},
        {"broken pair in a gbk page", "\x81\x30x\xD6", "gbk", "?x?"},
        {"invalid utf-8", "a\xFFz", "utf-8", "a?z"},
        {"markup around characters", "<p>\xE4\xB8\xAD</p>\xE6\x96\x87!", "utf-8",
         "<p>\xD6\xD0</p>\xCE\xC4!"},
        {"long markup runs", "<div class=\"row\">\xE4\xB8\xAD</div>\n<p>0123456789</p>", "utf-8",
         "<div class=\"row\">\xD6\xD0</div>\n<p>0123456789</p>"},
        {"cut sequence before ASCII", "a\xE4\xB8z\xE4\xB8\xAD", "utf-8", "a?z\xD6\xD0"},
        {"cut sequence before a zero byte", "\xE4\xB8\0z"s, "utf-8", "?"},
        {"cut sequence at the end", "ab\xE4", "utf-8", "ab?"},
        {"stray continuation bytes",
         "\x80\x80"
         "a",
         "utf8", "??a"},
        {"unknown set", "abc", "x-no-such-set", std::nullopt},
        {"empty label", "abc", "", std::nullopt},
        {"label with a path", "abc", "../utf-8", std::nullopt},
        {"label with an option list", "abc", "utf-8,swaplfnl", std::nullopt},
        {"overlong label", "abc", "utf-8" + std::string(60, '-'), std::nullopt},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wineDiffers != nullptr && testing::underWine()) {
            continue;
        }
        // ByteSet keeps the zero bytes of the body, so the decoder sees them even though the
        // resulting Text stops at the first one.
        const std::optional<Text> text = readStreamText(ByteSet(c.body), Text(c.charset));
        ASSERT_EQ(text.has_value(), c.expected.has_value());
        if (text) {
            EXPECT_EQ(text->str(), *c.expected);
            // The length is checked too, so the Text holds exactly the expected byte count.
            EXPECT_EQ(text->length(), static_cast<int>(c.expected->size()));
        }
    }
}

TEST(ReadStreamText, DecodesEveryByteOfALargeBody) {
    // 20000 three-byte sequences make a 60000-byte body. Each decodes to two bytes, giving 40000.
    std::string body;
    for (int i = 0; i < 20000; ++i) {
        body += "\xE4\xB8\xAD";
    }
    const std::optional<Text> text = readStreamText(ByteSet(body), Text("utf-8"));
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->length(), 40000);
    // Checking the last pair shows that decoding reached the final input bytes.
    EXPECT_EQ(text->str().substr(39998), "\xD6\xD0");
}

}  // namespace
}  // namespace quorrin
