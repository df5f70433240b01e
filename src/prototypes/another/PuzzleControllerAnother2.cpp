/*
 * Builds one aiming target for each cell, holes included, and turns a press on a target into a
 * throw at its cell. CreateController() stores the cell in the target's button, and
 * UpdateController() reads it back from the button the ray finds. Board and View must be linked
 * before the targets are built.
 */
#include "prototypes/another/PuzzleControllerAnother2.h"

#include <string>
#include <vector>

#include "game/board/PuzzleControlButton.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "prototypes/another/PuzzleBoardAnother2.h"
#include "prototypes/another/PuzzleViewAnother2.h"
#include "prototypes/common/PrimaryPress.h"
#include "prototypes/common/RingAim.h"

namespace ringshot::prototypes {

void PuzzleControllerAnother2::Awake() {
    if (Camera* camera = Camera::main()) Origin = camera->transform();
}

// Every call adds a full set of targets and removes none, so it is meant to run once for a board.
void PuzzleControllerAnother2::CreateController() {
    if (!Board || !View) return;
    // The edges of the target's box, drawn as one line.
    const std::vector<vec3> outline{
        {-0.35f, -0.3f, -0.25f}, {0.35f, -0.3f, -0.25f}, {0.35f, 0.3f, -0.25f},  {-0.35f, 0.3f, -0.25f},
        {-0.35f, -0.3f, -0.25f}, {-0.35f, -0.3f, 0.25f}, {0.35f, -0.3f, 0.25f},  {0.35f, 0.3f, 0.25f},
        {-0.35f, 0.3f, 0.25f},   {-0.35f, -0.3f, 0.25f}, {-0.35f, 0.3f, -0.25f}, {-0.35f, 0.3f, 0.25f},
        {0.35f, 0.3f, -0.25f},   {0.35f, 0.3f, 0.25f},   {0.35f, -0.3f, -0.25f}, {0.35f, -0.3f, 0.25f},
    };
    for (int x = 0; x < Board->width(); ++x)
        for (int y = 0; y < Board->height(); ++y) {
            GameObject* target =
                GameObject::Create("KeyControl_" + std::to_string(x) + "_" + std::to_string(y), transform());
            target->transform()->setPosition(View->GetBlockPosition(x, y));
            // Must follow setPosition(), as the direction to the world origin depends on where the
            // target stands.
            target->transform()->LookAt(vec3(0.0f));
            target->setLayer(Layers::Block);
            // Twice the outline's 0.35, 0.3 and 0.25, so the box that is hit has the size of the
            // box that is drawn; change them together.
            target->AddComponent<BoxCollider>()->size = vec3(0.7f, 0.6f, 0.5f);
            target->AddComponent<PuzzleControlButton>()->SetControlPosition(x, y);
            auto* line = target->AddComponent<LineRenderer>();
            // Local points let all targets share one outline, each moved and turned by its own
            // transform.
            line->setUseWorldSpace(false);
            line->SetPositions(outline);
            line->setStartWidth(0.02f);
            line->setEndWidth(0.02f);
            line->setSharedMaterial(lineMaterial);
        }
}

void PuzzleControllerAnother2::UpdateController() {
    if (!Origin)
        if (Camera* camera = Camera::main()) Origin = camera->transform();
    if (!Origin || !Board) return;
    const PointerRay ray = PointerRay::along(*Origin);
    PuzzleControlButton* button = RingAim::cast(ray.origin, ray.direction);
    // The order matters: the press is not examined, and ButtonFlag not touched, unless a target is
    // under the ray.
    if (!button || !PrimaryPress::take(ButtonFlag)) return;
    // Throw() ignores the call while no block is ready in the hand, and nothing here keeps it for
    // later.
    Board->Throw(button->position().X, button->position().Y);
}

}  // namespace ringshot::prototypes
