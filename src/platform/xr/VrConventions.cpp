/*
 * Converts poses and view angles between OpenXR and the engine by flipping signs. The mirror is
 * its own inverse, so toRuntime() flips the same parts as toEngine().
 */
#include "platform/xr/VrConventions.h"

#include <cmath>

namespace ringshot {

vec3 VrConventions::toEngine(const XrVector3f& position) {
    return {position.x, position.y, -position.z};
}

quat VrConventions::toEngine(const XrQuaternionf& rotation) {
    // A quarter turn about Y, w 0.71 and y 0.71, becomes w 0.71 and y -0.71.
    return quat(rotation.w, -rotation.x, -rotation.y, rotation.z);  // glm's order is (w, x, y, z)
}

VrPose VrConventions::toEngine(const XrPosef& pose) {
    return {toEngine(pose.position), glm::normalize(toEngine(pose.orientation))};
}

XrPosef VrConventions::toRuntime(const VrPose& pose) {
    XrPosef out;
    out.position = {pose.position.x, pose.position.y, -pose.position.z};
    out.orientation = {-pose.rotation.x, -pose.rotation.y, pose.rotation.z, pose.rotation.w};
    return out;
}

VrConventions::Tangents VrConventions::tangents(const XrFovf& fov) {
    return {std::tan(fov.angleLeft), std::tan(fov.angleRight), std::tan(fov.angleUp),
            std::tan(fov.angleDown)};
}

}  // namespace ringshot
