/*
 * Checks that converting between OpenXR poses and engine poses amounts to negating Z. Known
 * rotations pin down the turn directions, then random poses compare the conversion with quaternion
 * maths done in the runtime's own frame, and convert back to confirm the round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/xr/VrConventions.h"

namespace ringshot {
namespace {

// OpenXR's own rotation of a vector (right-handed quaternion maths, done by hand).
XrVector3f rotateRuntime(const XrQuaternionf& q, const XrVector3f& v) {
    // glm's constructor takes w first, while XrQuaternionf stores it last.
    const glm::quat rh(q.w, q.x, q.y, q.z);
    const glm::vec3 r = rh * glm::vec3(v.x, v.y, v.z);
    return {r.x, r.y, r.z};
}

vec3 mirror(const XrVector3f& v) {
    return {v.x, v.y, -v.z};
}

TEST(VrConventions, RuntimeDirectionsBecomeEngineDirections) {
    struct Case {
        const char* name;
        XrQuaternionf rotation;
        vec3 forward;
    };
    // Sine and cosine of 45 degrees, the half angle of a quarter turn. For example, {0, -h, 0, h}
    // turns the runtime's forward (0, 0, -1) to (1, 0, 0), which the mirror leaves unchanged.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"identity looks ahead", {0, 0, 0, 1}, {0, 0, 1}},
        {"quarter turn right (negative about +Y)", {0, -h, 0, h}, {1, 0, 0}},
        {"quarter turn left", {0, h, 0, h}, {-1, 0, 0}},
        {"quarter pitch up (positive about +X)", {h, 0, 0, h}, {0, 1, 0}},
        {"half turn", {0, 1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& test : cases) {
        const vec3 forward = math::rotate(VrConventions::toEngine(test.rotation), math::kForward);
        EXPECT_NEAR(glm::length(forward - test.forward), 0.0f, 1e-5f) << test.name;
    }
    EXPECT_EQ(VrConventions::toEngine(XrVector3f{1, 2, -3}), vec3(1, 2, 3));
}

TEST(VrConventions, RotationsCommuteWithTheMirrorAndRoundTrip) {
    // The fixed seed repeats the same poses each run, so the index in a failure message identifies
    // the case.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
        glm::quat q = glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random)));
        const XrPosef pose{{q.x, q.y, q.z, q.w}, {unit(random), unit(random), unit(random)}};
        const XrVector3f v{unit(random), unit(random), unit(random)};
        // Rotating in the runtime then mirroring equals mirroring then rotating in the engine.
        const vec3 expected = mirror(rotateRuntime(pose.orientation, v));
        const vec3 actual = math::rotate(VrConventions::toEngine(pose).rotation, mirror(v));
        ASSERT_NEAR(glm::length(actual - expected), 0.0f, 1e-5f) << i;
        const XrPosef back = VrConventions::toRuntime(VrConventions::toEngine(pose));
        ASSERT_NEAR(back.position.z, pose.position.z, 1e-6f);
        // q and -q are the same rotation, so the quaternions match when their dot product is 1 or
        // -1.
        const float dot = back.orientation.x * pose.orientation.x + back.orientation.y * pose.orientation.y +
                          back.orientation.z * pose.orientation.z + back.orientation.w * pose.orientation.w;
        ASSERT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << i;
    }
}

}  // namespace
}  // namespace ringshot
