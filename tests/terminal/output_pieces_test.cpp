#include <gtest/gtest.h>

#include <string>

#include "app/terminal/display_width.h"
#include "app/terminal/field_escapes.h"

// The escaping of one field in each format and the width a text takes on
// a terminal, over the characters a site's title may hold.
namespace quorrin::terminal {
namespace {

struct FieldCase {
    std::string name;
    std::string field;
    std::string json;
    std::string csv;
    std::string tsv;
};

class FieldEscapes : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldEscapes, KeepEveryFormatWhole) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(jsonString(c.field), c.json);
    EXPECT_EQ(csvField(c.field), c.csv);
    EXPECT_EQ(tsvField(c.field), c.tsv);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldEscapes,
    ::testing::Values(
        FieldCase{"plainChinese", "爵迹", "\"爵迹\"", "爵迹", "爵迹"},
        FieldCase{"empty", "", "\"\"", "", ""},
        FieldCase{"quotes", "a\"b\"", "\"a\\\"b\\\"\"", "\"a\"\"b\"\"\"", "a\"b\""},
        FieldCase{"comma", "a,b", "\"a,b\"", "\"a,b\"", "a,b"},
        FieldCase{"backslash", "a\\b", "\"a\\\\b\"", "a\\b", "a\\\\b"},
        FieldCase{"lineBreaks", "a\r\nb", "\"a\\r\\nb\"", "\"a\r\nb\"", "a\\r\\nb"},
        FieldCase{"tab", "a\tb", "\"a\\tb\"", "a\tb", "a\\tb"},
        FieldCase{"otherControls", std::string("\x01\x08\x0c\x1f\x7f", 5),
                  "\"\\u0001\\b\\f\\u001F\x7f\"", std::string("\x01\x08\x0c\x1f\x7f", 5),
                  std::string("\x01\x08\x0c\x1f\x7f", 5)},
        FieldCase{"lineSeparatorStaysAsItIs", "a\u2028b", "\"a\u2028b\"", "a\u2028b", "a\u2028b"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST(DisplayWidth, CountsTerminalColumns) {
    const DisplayWidth displayWidth;
    EXPECT_EQ(displayWidth(""), 0);
    EXPECT_EQ(displayWidth("abc"), 3);
    EXPECT_EQ(displayWidth("爵迹"), 4);
    EXPECT_EQ(displayWidth("，。"), 4);
    EXPECT_EQ(displayWidth("e\u0301"), 1);    // a combining accent takes no column
    EXPECT_EQ(displayWidth("a\xE7\x88"), 3);  // a cut character: one column a byte
}

}  // namespace
}  // namespace quorrin::terminal
