#include "prototypes/bracket/BlockBase.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "prototypes/bracket/BoardBase.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

void BlockBase::RegistView(ViewBase* view) { View = view; }

void BlockBase::RegistBoard(BoardBase* board) { Board = board; }

void BlockBase::SetPosition(int x, int y) {
    _position = POSITION(x, y);
    if (View) transform()->setLocalPosition(View->GetBlockPosition(_position));
}

void BlockBase::showMesh(COLORTYPE color) {
    const auto index = static_cast<std::size_t>(color);
    if (MeshFilter && index < Meshes.size()) MeshFilter->setMesh(Meshes[index]);
}

void BlockBase::ChangeColor(COLORTYPE color) {
    showMesh(color);
    _color = color;
}

Coroutine BlockBase::runAction(const Action& action) {
    if (!action || !Board) return {};
    return Board->StartCoroutine(action());
}

Transform* BlockBase::visual() const { return MeshFilter ? MeshFilter->transform() : transform(); }

void BlockBase::HandWork(Action action) {
    transform()->setLocalPosition(vec3(0.0f));
    transform()->setLocalScale(vec3(1.0f));
    runAction(action);
}

void BlockBase::ThrowTo(vec3 position, Action action) {
    transform()->setLocalPosition(position);
    transform()->LookAt(vec3(0.0f));
    runAction(action);
}

void BlockBase::DestroySelf() { Destroy(gameObject()); }

Routine BlockBase::handInMotion(Action action) {
    // From low and left of the hand, small, growing into place: r = 4 t reaches 1 at 0.25 s.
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

Routine BlockBase::flyMotion(vec3 position, Action action) {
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

Routine BlockBase::flip(COLORTYPE color, float turns, bool showColor) {
    constexpr float kFlipTime = 0.5f;
    Transform* part = visual();
    bool shown = !showColor;
    float t = 0.0f;
    for (;;) {
        const float tr = 2.0f * t - 1.0f;
        const float r = tr < 0.0f ? -tr * tr : tr * tr;
        const float degrees = (r + 1.0f) * 180.0f * turns;
        part->setLocalEulerAngles(vec3(0.0f, degrees, 0.0f));
        if (!shown && degrees > 180.0f) {
            shown = true;
            _color = color;
            showMesh(color);
        }
        if (t >= 1.0f) break;
        co_await NextFrame();
        t = math::clamp01(t + Time::deltaTime() / kFlipTime);
    }
    part->setLocalRotation(math::kIdentity);
}

}  // namespace ringshot::prototypes
