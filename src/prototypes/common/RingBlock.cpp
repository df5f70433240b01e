/*
 * Moves a block to a local position and scale while it faces the main camera, and sets its mesh by
 * colour. HandWork and ThrowTo are MoveAction with fixed times, so a new move of any kind replaces
 * the one under way and starts from wherever the block then is.
 */
#include "prototypes/common/RingBlock.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::prototypes {

void RingBlock::showMesh(int colour) {
    if (MeshFilter && colour >= 0 && static_cast<std::size_t>(colour) < Meshes.size())
        MeshFilter->setMesh(Meshes[static_cast<std::size_t>(colour)]);
}

void RingBlock::faceCamera() {
    if (Camera* camera = Camera::main()) transform()->LookAt(camera->transform()->position());
}

void RingBlock::MoveAction(vec3 position, float scale, float time, Action action) {
    // A move stopped here before its end never runs its action.
    StopAllCoroutines();
    StartCoroutine(moveWork(position, scale, time, std::move(action)));
}

Routine RingBlock::moveWork(vec3 position, float scale, float time, Action action) {
    co_await NextFrame();
    if (time > 0.0f) {
        // Read after the one-frame wait, so a change of parent or scale made right after the call
        // is part of the start.
        const vec3 startPosition = transform()->localPosition();
        const vec3 startScale = transform()->localScale();
        float elapsed = 0.0f;
        while (elapsed / time < 1.0f) {
            const float k = elapsed / time;
            transform()->setLocalScale(math::lerp(startScale, vec3(scale), k));
            transform()->setLocalPosition(math::lerp(startPosition, position, k));
            faceCamera();
            co_await NextFrame();
            elapsed += Time::deltaTime();
        }
    }
    // The fraction stays below 1 in the loop, so the exact target is set here; for a time of 0
    // this is the whole move.
    transform()->setLocalScale(vec3(scale));
    transform()->setLocalPosition(position);
    faceCamera();
    co_await NextFrame();
    if (action) action();
}

void RingBlock::HandWork(Action action) {
    MoveAction(vec3(0.0f), 1.0f, 0.2f, std::move(action));
}

void RingBlock::ThrowTo(vec3 position, Action action) {
    MoveAction(position, 1.0f, 0.3f, std::move(action));
}

void RingBlock::DestroySelf() {
    Destroy(gameObject());
}

}  // namespace ringshot::prototypes
