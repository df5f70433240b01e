/*
 * Loads the test runtime library in-process and returns the control block that its exported
 * function hands out, or null with a reason in `error`.
 */
#include "platform/xr/TestRuntimeAccess.h"

#include <dlfcn.h>

#include <cstdlib>

namespace ringshot::test {

TestRuntimeControl* testRuntimeControl(std::string* error) {
    // Running the test binary by hand (outside CTest) still finds the runtime.
    setenv("XR_RUNTIME_JSON", RINGSHOT_TEST_RUNTIME_JSON, 0);
    // The static opens the library on the first call only and never closes it, keeping it loaded.
    static void* library = dlopen(RINGSHOT_TEST_RUNTIME_PATH, RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        if (error) *error = std::string("cannot open the test runtime: ") + dlerror();
        return nullptr;
    }
    using Control = TestRuntimeControl* (*)();
    auto control = reinterpret_cast<Control>(dlsym(library, "ringshotTestRuntimeControl"));
    if (!control) {
        if (error) *error = "the test runtime has no control block";
        return nullptr;
    }
    return control();
}

}  // namespace ringshot::test
