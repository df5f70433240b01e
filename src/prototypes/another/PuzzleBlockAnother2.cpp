#include "prototypes/another/PuzzleBlockAnother2.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "prototypes/another/PuzzleBoardAnother2.h"
#include "prototypes/another/PuzzleViewAnother2.h"

namespace ringshot::prototypes {

void PuzzleBlockAnother2::ChangeColor(COLORTYPE color) {
    const auto index = static_cast<std::size_t>(color);
    if (MeshFilter && index < Meshes.size()) MeshFilter->setMesh(Meshes[index]);
    _color = color;
}

void PuzzleBlockAnother2::SetPosition(int x, int y) {
    _position = POSITION(x, y);
    if (View) transform()->setLocalPosition(View->GetBlockPosition(x, y));
}

void PuzzleBlockAnother2::DestroySelf() { Destroy(gameObject()); }

Coroutine PuzzleBlockAnother2::runAction(const Action& action) {
    PuzzleBoardAnother2* board = View ? View->Board.get() : nullptr;
    if (!action || !board) return {};
    return board->StartCoroutine(action());
}

Routine PuzzleBlockAnother2::HandWorkProc(Action action) {
    const vec3 startPosition{-1.44f, -2.25f, 5.0f};
    const float startScale = 0.4f;
    transform()->setLocalEulerAngles(vec3(-90.0f, 0.0f, 0.0f));
    float elapsed = 0.0f;
    while (elapsed < kMoveTime) {
        const float k = std::sqrt(4.0f * elapsed);
        transform()->setLocalPosition(math::lerp(startPosition, vec3(0.0f), k));
        transform()->setLocalScale(vec3(math::lerp(startScale, 1.0f, k)));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    transform()->setLocalPosition(vec3(0.0f));
    transform()->setLocalScale(vec3(1.0f));
    co_await runAction(action);
}

Routine PuzzleBlockAnother2::ThrowWork(vec3 position, Action action) {
    const vec3 startPosition = transform()->localPosition();
    const quat startRotation = transform()->localRotation();
    const quat endRotation = math::lookRotation(-position);
    float elapsed = 0.0f;
    while (elapsed < kMoveTime) {
        const float k = std::sqrt(4.0f * elapsed);
        transform()->setLocalPosition(math::lerp(startPosition, position, k));
        transform()->setLocalRotation(math::lerp(startRotation, endRotation, k));
        co_await NextFrame();
        elapsed += Time::deltaTime();
    }
    transform()->setLocalPosition(position);
    transform()->LookAt(vec3(0.0f));
    co_await runAction(action);
}

}  // namespace ringshot::prototypes
