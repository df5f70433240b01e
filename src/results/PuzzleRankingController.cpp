/*
 * Turns the player's gaze into button events, one step per UpdateController call. A ray finds the
 * button looked at, and prvButton remembers it between calls, so enter and leave are sent only
 * when the target changes. Press and release then go to the current target; with no target the
 * previous button is left and the input is not read.
 */
#include "results/PuzzleRankingController.h"

#include "game/pointer/PointerRay.h"
#include "menu/MenuButton.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace ringshot {

void PuzzleRankingController::UpdateController() {
    MenuButton* button = nullptr;
    if (Camera::main()) {
        const PointerRay gaze = PointerRay::gaze();
        const vec3 forward = gaze.direction;
        RaycastHit hit;
        // The length counts from the shifted start: the ray covers 1.5 to 11.5 units in front of
        // the head.
        if (Physics::Raycast(gaze.origin + forward * kRayStart, forward, hit, kRayLength,
                             Layers::maskOf(Layers::UI)) &&
            hit.collider)
            button = hit.collider->GetComponent<MenuButton>();
    }
    if (!button) {
        if (MenuButton* previous = prvButton.get()) previous->PointerLeave();
        prvButton = nullptr;
        return;
    }
    if (button != prvButton.get()) {
        if (MenuButton* previous = prvButton.get()) previous->PointerLeave();
        prvButton = button;
        button->PointerEnter();
    }
    InputState& input = InputState::current();
    if (input.getDown(VirtualButton::One) || input.getMouseButtonDown(0))
        button->PointerPush();
    else if (input.getUp(VirtualButton::One) || input.getMouseButtonUp(0))
        button->PointerRelease();
}

}  // namespace ringshot
