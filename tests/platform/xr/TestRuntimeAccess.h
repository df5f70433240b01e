#pragma once

#include "platform/xr/TestRuntimeControl.h"

namespace ringshot::test {

// The control block of the test runtime library that the OpenXR loader loads (the same library, opened
// here by its path first). Null when the library cannot be opened; `error` then says why.
TestRuntimeControl* testRuntimeControl(std::string* error = nullptr);

}  // namespace ringshot::test
