#include "platform/xr/VrRecentre.h"

#include <cmath>

#include "platform/engine/Transform.h"

namespace ringshot {

void VrRecentre::recentre(const VrPose& head) {
    const vec3 forward = head.rotation * math::kForward;
    // Looking straight up or down there is no heading to undo; the turn is then left as it was.
    const float yaw =
        forward.x * forward.x + forward.z * forward.z > 1e-6f ? std::atan2(forward.x, forward.z) : 0.0f;
    offset_.rotation = math::euler(0.0f, -yaw * math::kRad2Deg, 0.0f);
    const vec3 turned = offset_.rotation * head.position;
    offset_.position = vec3(-turned.x, 0.0f, -turned.z);
    eyeLevel_ = head.position.y;
}

VrPose VrRecentre::rigPose(bool seated) const {
    VrPose pose = offset_;
    if (seated) pose.position.y -= eyeLevel_;
    return pose;
}

void VrRecentre::apply(Transform& trackingSpace, bool seated) const {
    const VrPose pose = rigPose(seated);
    if (trackingSpace.localPosition() != pose.position) trackingSpace.setLocalPosition(pose.position);
    if (trackingSpace.localRotation() != pose.rotation) trackingSpace.setLocalRotation(pose.rotation);
}

}  // namespace ringshot
