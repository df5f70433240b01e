/*
 * Moves a block into the hand, and later from its present pose to a cell, one blend step per
 * frame. The follow-up action is awaited only once the block sits exactly on its end pose.
 */
#include "prototypes/common/ThrownBlock.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace ringshot::prototypes {

Routine ThrownBlock::handInMotion(Action action) {
    const vec3 startPosition{-1.44f, -2.25f, 5.0f};
    const float startScale = 0.4f;
    transform()->setLocalEulerAngles(vec3(-90.0f, 0.0f, 0.0f));
    float elapsed = 0.0f;
    while (elapsed < kMoveTime) {
        // The square root makes the motion fast at first and slow at the end: after 0.0625 s k is
        // already 0.5, and the loop stops before k passes 1.
        const float k = std::sqrt(4.0f * elapsed);
        transform()->setLocalPosition(math::lerp(startPosition, vec3(0.0f), k));
        transform()->setLocalScale(vec3(math::lerp(startScale, 1.0f, k)));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    transform()->setLocalPosition(vec3(0.0f));
    transform()->setLocalScale(vec3(1.0f));
    co_await runAction(action);
}

Routine ThrownBlock::flyMotion(vec3 position, Action action) {
    const vec3 startPosition = transform()->localPosition();
    const quat startRotation = transform()->localRotation();
    // Seen from position, the origin lies in the direction -position.
    const quat endRotation = math::lookRotation(-position);
    float elapsed = 0.0f;
    while (elapsed < kMoveTime) {
        const float k = std::sqrt(4.0f * elapsed);
        transform()->setLocalPosition(math::lerp(startPosition, position, k));
        transform()->setLocalRotation(math::lerp(startRotation, endRotation, k));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    transform()->setLocalPosition(position);
    transform()->LookAt(vec3(0.0f));
    co_await runAction(action);
}

}  // namespace ringshot::prototypes
