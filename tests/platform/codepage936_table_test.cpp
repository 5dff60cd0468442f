#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/fixtures/codepage936/codepage936_probe.h"

// The code-page calls of this build against the table of the system's own
// calls under wine (tests/fixtures/codepage936): on Windows the system
// checks itself against what it answered when the table was made, on Linux
// the stand-in shows it answers the same. No difference is kept here; those
// kept for UTF-8, where wine and Windows part, are in codepage_test.cpp.
namespace quorrin {
namespace {

constexpr const char* kTableLines[] = {
#include "tests/fixtures/codepage936/codepage936_table.inc"
};

std::string answerText(const cp936::Answer& answer) {
    if (answer.empty()) {
        return "nothing";
    }
    std::string text;
    for (const std::uint32_t value : answer) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(value));
        text +=
            (text.empty() ? "" : ".") + std::string(value == cp936::kFailed ? "failed" : buffer);
    }
    return text;
}

TEST(CodePage936Table, EveryInputAnswersAsTheSystemCallsDo) {
    const std::vector<std::string_view> lines(std::begin(kTableLines), std::end(kTableLines));
    const std::vector<cp936::Section> expected = cp936::parseTable(lines);
    const std::vector<cp936::Section> got = cp936::probeAll();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t s = 0; s < got.size(); ++s) {
        const cp936::Section& section = got[s];
        SCOPED_TRACE(section.name);
        ASSERT_EQ(section.name, expected[s].name);
        ASSERT_EQ(section.answers.size(), expected[s].answers.size());
        int differences = 0;
        for (std::size_t i = 0; i < section.answers.size(); ++i) {
            if (section.answers[i] != expected[s].answers[i] && ++differences <= 20) {
                ADD_FAILURE() << cp936::inputName(section.name, i) << ": the system gives "
                              << answerText(expected[s].answers[i]) << ", this build "
                              << answerText(section.answers[i]);
            }
        }
        EXPECT_EQ(differences, 0) << "of " << section.answers.size() << " inputs";
    }
}

}  // namespace
}  // namespace quorrin
