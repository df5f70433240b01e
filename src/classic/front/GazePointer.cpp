/*
 * Compares the button under the gaze with the one the caller kept from the last frame, and turns
 * the difference and the input edges into pointer calls. The class holds no state itself, so each
 * screen keeps its own last button.
 */
#include "classic/front/GazePointer.h"

#include "game/pointer/PointerRay.h"
#include "menu/MenuButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace ringshot::classic {

MenuButton* GazePointer::pointedButton() {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const PointerRay gaze = PointerRay::gaze();
    const vec3 forward = gaze.direction;
    RaycastHit hit;
    if (!Physics::Raycast(gaze.origin + forward * kRayStart, forward, hit, kRayLength,
                          Layers::maskOf(Layers::UI)))
        return nullptr;
    // A hit on a UI collider without a MenuButton counts as pointing at nothing.
    return hit.collider ? hit.collider->GetComponent<MenuButton>() : nullptr;
}

void GazePointer::update(Ref<MenuButton>& prvButton) {
    MenuButton* b = pointedButton();
    if (!b) {
        // Looking away also ends the frame here, so input reaches no button.
        if (prvButton) prvButton->PointerLeave();
        prvButton = nullptr;
        return;
    }
    if (b != prvButton.get()) {
        if (prvButton) prvButton->PointerLeave();
        prvButton = b;
        b->PointerEnter();
    }
    const InputState& input = InputState::current();
    // A button entered in this frame can be pushed in it too. If both edges fall in one frame,
    // only the push is sent.
    if (input.getDown(VirtualButton::One) || input.getMouseButtonDown(0))
        b->PointerPush();
    else if (input.getUp(VirtualButton::One) || input.getMouseButtonUp(0))
        b->PointerRelease();
}

}  // namespace ringshot::classic
