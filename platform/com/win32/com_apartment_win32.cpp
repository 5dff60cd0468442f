#include "platform/com/com_apartment.h"

#include <objbase.h>

namespace quorrin {
namespace {

// COM counts a thread's initialisations itself but cannot be asked for the
// count, and an uninitialise it did not ask for would tear down a caller's
// apartment; so the thread keeps its own count of the entries that succeeded.
thread_local int initCount = 0;

}  // namespace

bool coInitialize() {
    const HRESULT result = CoInitialize(nullptr);
    if (FAILED(result)) {
        return false;  // nothing to take back (a thread in another apartment)
    }
    ++initCount;
    return result == S_OK;
}

void coUninitialize() {
    if (initCount > 0) {
        --initCount;
        CoUninitialize();
    }
}

int comInitCount() {
    return initCount;
}

}  // namespace quorrin
