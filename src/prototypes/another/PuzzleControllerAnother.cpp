/*
 * Casts a ray from the main camera each update and passes the cell of the block it hits to the
 * board when the primary press is taken.
 */
#include "prototypes/another/PuzzleControllerAnother.h"

#include "game/pointer/PointerRay.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleBoardAnother.h"
#include "prototypes/common/PrimaryPress.h"

namespace ringshot::prototypes {

void PuzzleControllerAnother::Awake() {
    if (Camera* camera = Camera::main()) Origin = camera->transform();
}

void PuzzleControllerAnother::UpdateController() {
    // Awake() may have found no main camera, so the lookup is repeated until one exists.
    if (!Origin)
        if (Camera* camera = Camera::main()) Origin = camera->transform();
    if (!Origin || !Board) return;
    RaycastHit hit;
    const PointerRay ray = PointerRay::along(*Origin);
    // The mask limits hits to the Block layer within kRayLength; a hit on something without the
    // block component is dropped below.
    if (!Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, Layers::maskOf(Layers::Block))) return;
    auto* block = hit.collider ? hit.collider->GetComponent<PuzzleBlockAnother>() : nullptr;
    if (!block) return;
    if (PrimaryPress::take(ButtonFlag)) Board->pickBlock(block->Position());
}

}  // namespace ringshot::prototypes
