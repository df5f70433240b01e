#pragma once

#include <openxr/openxr.h>

#include "platform/engine/Math.h"

namespace ringshot {

// A pose in engine axes (left-handed, +Z forward).
struct VrPose {
    vec3 position{0.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The one place where OpenXR's right-handed spaces (-Z forward) meet the engine's left-handed ones
// (+Z forward). The change of axes mirrors Z: a position's Z flips, and a rotation R becomes M R M with
// M = diag(1, 1, -1), which for a quaternion flips its X and Y parts. Everything else in this folder
// works in engine axes.
struct VrConventions {
    static VrPose toEngine(const XrPosef& pose);
    static XrPosef toRuntime(const VrPose& pose);
    static vec3 toEngine(const XrVector3f& position);
    static quat toEngine(const XrQuaternionf& rotation);

    // The tangents of a view's half angles (left and down are negative), in engine axes. Mirroring Z
    // leaves left, right, up and down where they are, so these are OpenXR's angles as they are.
    struct Tangents {
        float left = -1.0f, right = 1.0f, up = 1.0f, down = -1.0f;
    };
    static Tangents tangents(const XrFovf& fov);
};

}  // namespace ringshot
