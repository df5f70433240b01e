/*
 * Turns the panel about the vertical axis toward the camera's level heading. Enabling it snaps the
 * panel round if it is far off; after that, each tick turns it gradually while Follow is set.
 */
#include "game/pointer/FollowRotation.h"

#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace ringshot {

namespace {
vec3 levelForward(const Transform& camera) {
    vec3 forward = camera.forward();
    // Dropping the height keeps the panel upright when the player looks up or down.
    forward.y = 0.0f;
    return forward;
}
}  // namespace

void FollowRotation::OnEnable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(true);
    Camera* camera = Camera::main();
    _CamTransform = camera ? camera->transform() : nullptr;
    if (!_CamTransform) return;
    vec3 c = levelForward(*_CamTransform);
    if (math::angle(c, transform()->forward()) > 60.0f)
        transform()->setRotation(math::fromToRotation(math::kForward, c));
}

void FollowRotation::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void FollowRotation::Update() {
    if (!_CamTransform) return;
    vec3 c = levelForward(*_CamTransform);
    float a = math::angle(c, transform()->forward());
    if (Follow) {
        // Turns faster the further off it is: 45 degrees gives 75 degrees per second, and 90 or
        // more gives 120.
        float speed = math::lerp(30.0f, 120.0f, math::clamp01(a / 90.0f));
        quat target = math::fromToRotation(math::kForward, c);
        transform()->setRotation(
            math::rotateTowards(transform()->rotation(), target, speed * Time::deltaTime()));
    }
    // Between 3 and 60 degrees Follow keeps its value, so the panel doesn't start and stop around
    // a single threshold.
    if (a > 60.0f)
        Follow = true;
    else if (a < 3.0f)
        Follow = false;
}

}  // namespace ringshot
