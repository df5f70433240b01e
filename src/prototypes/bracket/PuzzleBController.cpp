/*
 * Builds the aiming targets for ControllerBase's gaze ray, one child object for each cell of the
 * board. Each target stores its cell in a PuzzleControlButton, which UpdateController reads back
 * and passes to Throw. The board and the view must be registered first, otherwise nothing is
 * created.
 */
#include "prototypes/bracket/PuzzleBController.h"

#include <string>

#include "game/board/PuzzleControlButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "prototypes/bracket/BoardBase.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

void PuzzleBController::CreateController() {
    if (!Board || !View) return;
    for (int x = 0; x < Board->width(); ++x)
        for (int y = 0; y < Board->height(); ++y) {
            GameObject* target =
                GameObject::Create("KeyControl_" + std::to_string(x) + "_" + std::to_string(y), transform());
            const vec3 centre = View->GetBlockPosition(BoardBase::POSITION(x, y));
            target->transform()->setPosition(centre);
            // Looking at the vertical axis at its own height turns the target sideways only, so it
            // stays upright.
            target->transform()->LookAt(vec3(0.0f, target->transform()->position().y, 0.0f));
            target->setLayer(Layers::Block);
            auto* renderer = target->AddComponent<MeshRenderer>();
            renderer->setMesh(GridMesh);
            renderer->setSharedMaterial(GridMaterial);
            target->AddComponent<BoxCollider>()->size = vec3(0.7f, 0.6f, 0.5f);
            target->AddComponent<PuzzleControlButton>()->SetControlPosition(x, y);
        }
}

}  // namespace ringshot::prototypes
