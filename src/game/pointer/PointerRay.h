#pragma once

#include "platform/engine/Math.h"
#include "platform/input/InputTypes.h"

namespace ringshot {

class Transform;

// The rays the player points along, in world space. A tracked remote's comes from its reported pose
// (in tracking space, carried into the world by the camera rig); the gaze is the head's forward axis
// in a headset, and on a desktop the ray from the eye through the mouse cursor, which its input
// reports (the middle of the view while a gamepad looks).
struct PointerRay {
    vec3 origin{0.0f};
    vec3 direction{0.0f, 0.0f, 1.0f};

    static PointerRay remote(Hand hand);
    // Without a main camera (and no desktop ray): from the origin along the world's forward axis.
    static PointerRay gaze();
    // From a node along its forward axis; from the main camera's node that is the gaze.
    static PointerRay along(const Transform& node);
};

}  // namespace ringshot
