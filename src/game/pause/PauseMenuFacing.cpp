/*
 * Puts the menu at the main camera's position and turns it along the camera's view whenever it is
 * enabled, so the panel built in front of it comes into sight; without a camera it stays put.
 */
#include "game/pause/PauseMenuFacing.h"

#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace ringshot {

void PauseMenuFacing::OnEnable() {
    if (Camera* camera = Camera::main()) {
        const Transform* eye = camera->transform();
        Transform* menu = transform();
        menu->setPosition(eye->position());
        menu->setRotation(math::lookRotation(eye->forward()));
    }
    if (Camera::flatScreen())
        if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

}  // namespace ringshot
