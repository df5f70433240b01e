#pragma once

#include "platform/input/RawInput.h"

namespace ringshot {

// A source of device input (desktop window, VR runtime, a test script). InputState polls it once at the
// start of every frame; the backend updates the report with what changed since the last poll.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void poll(RawInput& raw) = 0;
};

}  // namespace ringshot
