/*
 * Turns the gaze and one button into picking up and throwing blocks. UpdateControl asks the board
 * what the hand holds: with an empty hand a press picks up the aimed block, and with a touchable
 * held block the effect area follows the aim until a press throws it. Both paths aim through
 * GetBlock, which casts the ray and also marks the block it finds.
 */
#include "classic/view/VRController.h"

#include "classic/board/PuzzleBlock.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"

namespace ringshot::classic {

bool VRController::pressBegan() {
    const InputState& input = InputState::current();
    return input.getDown(VirtualButton::One) || input.getMouseButtonDown(0);
}

bool VRController::pressEnded() {
    const InputState& input = InputState::current();
    return input.getUp(VirtualButton::One) || input.getMouseButtonUp(0);
}

bool VRController::isThrowTarget(const PuzzleBlock* aimed) {
    return aimed && aimed->isTouchable() && aimed->X() != PuzzleBoard::kSlotColumn;
}

void VRController::UpdateControl() {
    if (!mBoard || mBoard->boardLocked()) return;
    PuzzleBlock* held = mBoard->PickBlock(PuzzleBoard::kHand);
    if (!held) {
        if (!ButtonFlag && pressBegan()) {
            ButtonFlag = true;
            PickupBlock();
        } else {
            // The result is not needed; the cast is made so that the marker follows the gaze
            // between presses.
            GetBlock();
        }
    } else if (held->isTouchable()) {
        EffectCheck(held);
        if (!ButtonFlag && pressBegan()) {
            ButtonFlag = true;
            // A refused throw leaves the block in the hand, so it gets no trail.
            if (ThrowBlock(held)) AddTrail(held->gameObject());
            // EffectCheck has just shown the area for this frame's aim, so it is cleared again
            // once the press is handled.
            mBoard->SetPuzzleEffectSize(-1, -1, PuzzleBlock::EFFECTSIZE::NONE);
        }
    }
    if (ButtonFlag && pressEnded()) ButtonFlag = false;
}

PuzzleBlock* VRController::GetBlock() {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const PointerRay gaze = PointerRay::gaze();
    const vec3 forward = gaze.direction;
    RaycastHit hit;
    // The ray starts 1.5 ahead and runs 10 from there, so it reaches 11.5 from the gaze origin.
    // The mask limits it to the Block layer.
    if (!Physics::Raycast(gaze.origin + forward * kRayStart, forward, hit, kRayLength,
                          Layers::maskOf(Layers::Block)))
        return nullptr;
    PuzzleBlock* block = hit.collider ? hit.collider->GetComponent<PuzzleBlock>() : nullptr;
    if (block) block->SetSelectedArea();
    return block;
}

void VRController::PickupBlock() {
    PuzzleBlock* aimed = GetBlock();
    if (aimed && aimed->isTouchable()) aimed->SetHand();
}

bool VRController::ThrowBlock(PuzzleBlock* handed) {
    PuzzleBlock* aimed = GetBlock();
    if (isThrowTarget(aimed)) {
        aimed->HitBlock(handed);
        return true;
    }
    // With this flag set, a throw at nothing still spends the block; otherwise the block is told
    // it cannot move and is kept.
    if (ThrowFail_Enabled) {
        handed->ThrowingFailed();
        return true;
    }
    handed->NotAbleMove();
    return false;
}

void VRController::EffectCheck(PuzzleBlock* handed) {
    PuzzleBlock* aimed = GetBlock();
    if (isThrowTarget(aimed))
        mBoard->SetPuzzleEffectSize(aimed->X(), aimed->Y(), aimed->checkEffectiveSize(handed));
    else
        mBoard->SetPuzzleEffectSize(-1, -1, PuzzleBlock::EFFECTSIZE::NONE);
}

void VRController::AddTrail(GameObject* go) {
    if (!go) return;
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->setSharedMaterial(TrailMaterial);
    trail->material()->SetColor("_TintColor", Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    trail->shadowCasting = false;
    trail->receiveShadows = false;
    trail->motionVectors = false;
    // At the 100 units per second of VRPuzzleBlock's throws, 0.1 seconds of trail is about 10
    // units long.
    trail->setTime(0.1f);
    trail->setStartWidth(0.5f);
    trail->setEndWidth(0.2f);
}

VRController::POSITION VRController::getInputToPosition() {
    PuzzleBlock* aimed = GetBlock();
    if (aimed) return aimed->position();
    return POSITION(-1, -2);
}

}  // namespace ringshot::classic
