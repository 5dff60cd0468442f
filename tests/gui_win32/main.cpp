#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "platform/com/com_apartment.h"

// The window tests run on the thread that made the runtime, as the program
// does: common controls registered, the thread in an apartment.
int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                     ICC_BAR_CLASSES | ICC_TAB_CLASSES;
    InitCommonControlsEx(&controls);
    const quorrin::ComApartment apartment;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
