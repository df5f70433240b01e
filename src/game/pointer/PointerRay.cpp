/*
 * Builds world-space rays from the current input state, falling back to the main camera when the
 * input reports no view ray.
 */
#include "game/pointer/PointerRay.h"

#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"

namespace ringshot {

namespace {

PointerRay intoWorld(const InputState& input, const vec3& origin, const vec3& direction) {
    // The origin takes the rig's full transform, but the direction only its rotation, so moving
    // the rig can't bend it.
    if (const Transform* rig = input.trackingSpace())
        return {rig->TransformPoint(origin), rig->rotation() * direction};
    return {origin, direction};
}

}  // namespace

PointerRay PointerRay::remote(Hand hand) {
    const InputState& input = InputState::current();
    return intoWorld(input, input.handPosition(hand), input.handRotation(hand) * math::kForward);
}

PointerRay PointerRay::gaze() {
    const InputState& input = InputState::current();
    vec3 origin, direction;
    if (input.viewRay(&origin, &direction)) return intoWorld(input, origin, math::normalize(direction));
    if (const Camera* camera = Camera::main()) {
        const Transform* head = camera->transform();
        return {head->position(), head->forward()};
    }
    return {};
}

PointerRay PointerRay::along(const Transform& node) {
    const Camera* camera = Camera::main();
    // The camera's node goes through gaze() so that a reported view ray, such as the mouse's, wins
    // over the plain forward axis.
    if (camera && camera->transform() == &node) return gaze();
    return {node.position(), node.forward()};
}

}  // namespace ringshot
