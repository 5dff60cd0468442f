/*
 * Tests the per-thread count of COM initialisations. coInitialize answers true only when it raises
 * the thread's count from 0, coUninitialize lowers it but never below 0, and a ComApartment holds
 * one initialisation for its scope. Each test leaves the count at 0, which the first test asserts
 * before it starts, and a second thread starts from 0 whatever the first thread holds.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/com_apartment.h"

namespace quorrin {
namespace {

TEST(ComApartment, CountsInitialisationsOfTheThread) {
    ASSERT_EQ(comInitCount(), 0);
    EXPECT_TRUE(coInitialize());
    EXPECT_FALSE(coInitialize());
    EXPECT_EQ(comInitCount(), 2);
    coUninitialize();
    EXPECT_EQ(comInitCount(), 1);
    coUninitialize();
    EXPECT_EQ(comInitCount(), 0);
    EXPECT_TRUE(coInitialize());  // a thread may enter again after leaving
    coUninitialize();
    EXPECT_EQ(comInitCount(), 0);
}

// The unmatched call at 0 must leave the next coInitialize seeing a first entry, so it answers
// true.
TEST(ComApartment, UnmatchedUninitialiseLeavesTheCountAtZero) {
    coUninitialize();
    EXPECT_EQ(comInitCount(), 0);
    EXPECT_TRUE(coInitialize());
    EXPECT_EQ(comInitCount(), 1);
    coUninitialize();
}

TEST(ComApartment, GuardHoldsOneInitialisationForItsScope) {
    {
        const ComApartment outer;
        EXPECT_EQ(comInitCount(), 1);
        {
            const ComApartment inner;
            EXPECT_EQ(comInitCount(), 2);
        }
        EXPECT_EQ(comInitCount(), 1);
    }
    EXPECT_EQ(comInitCount(), 0);
}

TEST(ComApartment, EachThreadHasItsOwnCount) {
    const ComApartment here;
    int seenByOther = -1;
    int heldByOther = -1;
    std::thread other([&] {
        seenByOther = comInitCount();
        const ComApartment there;
        const ComApartment again;
        heldByOther = comInitCount();
    });
    other.join();
    EXPECT_EQ(seenByOther, 0);
    EXPECT_EQ(heldByOther, 2);
    EXPECT_EQ(comInitCount(), 1);
}

}  // namespace
}  // namespace quorrin
