/*
 * Tests that literalText turns the source's UTF-8 literals into code-page-936 bytes, keeping ASCII
 * as it is and an empty literal empty, and that processPendingEvents calls the handler that
 * setPendingEventsHandler installed.
 */
#include <gtest/gtest.h>

#include "platform/text/literal.h"
#include "platform/window/pending_events.h"

namespace quorrin {
namespace {

TEST(LiteralText, ChineseLiteralBecomesCodePage936Bytes) {
    EXPECT_EQ(literalText("爵迹").str(), "\xBE\xF4\xBC\xA3");
    EXPECT_EQ(literalText("第1/").str(),
              "\xB5\xDA"
              "1/");
    EXPECT_EQ(literalText("a\u3000b").str(),
              "a\xA1\xA1"
              "b");
    EXPECT_EQ(literalText("plain").str(), "plain");
    EXPECT_TRUE(literalText("").empty());
}

int callCount = 0;  // only touched by the handler of the test below
void countCall() {
    ++callCount;
}

TEST(PendingEvents, CallsTheInstalledHandlerAndNothingWithoutOne) {
    callCount = 0;
    const PendingEventsHandler before = setPendingEventsHandler(&countCall);
    processPendingEvents();
    processPendingEvents();
    EXPECT_EQ(callCount, 2);
    // Putting the previous handler back returns countCall, the handler it replaces, so later calls
    // no longer reach the count.
    EXPECT_EQ(setPendingEventsHandler(before), &countCall);
    processPendingEvents();
    EXPECT_EQ(callCount, 2);
}

}  // namespace
}  // namespace quorrin
