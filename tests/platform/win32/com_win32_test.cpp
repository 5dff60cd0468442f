#include <gtest/gtest.h>
#include <objbase.h>

#include <thread>

#include "platform/com/com_apartment.h"
#include "platform/com/win32/automation.h"

// The Windows side of the COM seam: the apartment the count stands for is
// the system's own, and automation reaches the real objects, which answer
// as the engine's shared rules expect.
namespace quorrin {
namespace {

bool inApartment() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    return CoGetApartmentType(&type, &qualifier) == S_OK;
}

TEST(ComApartmentWin32, EntersAndLeavesTheSystemsApartment) {
    ASSERT_FALSE(inApartment());
    {
        const ComApartment outer;
        EXPECT_TRUE(inApartment());
        {
            const ComApartment inner;
            EXPECT_EQ(comInitCount(), 2);
        }
        EXPECT_TRUE(inApartment()) << "the inner exit leaves the outer entry standing";
    }
    EXPECT_FALSE(inApartment());
}

TEST(ComApartmentWin32, AThreadInTheMultithreadedApartmentIsNotCounted) {
    std::thread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_FALSE(coInitialize());
        EXPECT_EQ(comInitCount(), 0);
        coUninitialize();  // nothing to take back: the thread's own entry stays
        EXPECT_TRUE(inApartment());
        CoUninitialize();
    }).join();
}

TEST(Automation, RegExpRefusesSinglelineAndFindsNamesInAnyCase) {
    const ComApartment apartment;
    const ComRef<IDispatch> engine = createObject(u"VBScript.RegExp");
    ASSERT_TRUE(engine);
    EXPECT_FALSE(putProperty(engine.get(), u"Singleline", Variant::boolean(true)));
    EXPECT_TRUE(putProperty(engine.get(), u"ignorecase", Variant::boolean(true)));
    const std::optional<Variant> read = getProperty(engine.get(), u"IgnoreCase");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->get().vt, VT_BOOL);
    EXPECT_EQ(read->get().boolVal, VARIANT_TRUE);
    EXPECT_FALSE(createObject(u"Quorrin.NoSuchObject"));
}

}  // namespace
}  // namespace quorrin
