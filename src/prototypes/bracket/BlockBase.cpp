/*
 * Gives a block its links, its cell and the plain, unanimated versions of its moves. Work to be
 * done after a move travels along as an action and is started by runAction. Derived blocks replace
 * the moves with animated ones and share flip, which turns the visual part alone.
 */
#include "prototypes/bracket/BlockBase.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "prototypes/bracket/BoardBase.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

void BlockBase::RegistView(ViewBase* view) {
    View = view;
}

void BlockBase::RegistBoard(BoardBase* board) {
    Board = board;
}

void BlockBase::SetPosition(int x, int y) {
    _position = POSITION(x, y);
    if (View) transform()->setLocalPosition(View->GetBlockPosition(_position));
}

Coroutine BlockBase::runAction(const Action& action) {
    if (!action || !Board) return {};
    // The board owns the coroutine because an action may destroy this block midway, as ThrowFailed
    // does, and still has work to do.
    return Board->StartCoroutine(action());
}

Transform* BlockBase::visual() const {
    return MeshFilter ? MeshFilter->transform() : transform();
}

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

Routine BlockBase::flip(COLORTYPE color, float turns, bool showColor) {
    constexpr float kFlipTime = 0.5f;
    Transform* part = visual();
    bool shown = !showColor;
    float t = 0.0f;
    for (;;) {
        // Fast at both ends and slow in the middle: with turns = 1, t = 0.25 gives r = -0.25 and
        // 135 degrees, t = 0.5 gives 180 and t = 0.75 gives 225.
        const float tr = 2.0f * t - 1.0f;
        const float r = tr < 0.0f ? -tr * tr : tr * tr;
        const float degrees = (r + 1.0f) * 180.0f * turns;
        part->setLocalEulerAngles(vec3(0.0f, degrees, 0.0f));
        if (!shown && degrees > 180.0f) {
            shown = true;
            _color = color;
            showMesh(color);
        }
        // Tested after the angle is set, so the pose for t = 1 is applied before the loop ends.
        if (t >= 1.0f) break;
        co_await NextFrame();
        t = math::clamp01(t + Time::deltaTime() / kFlipTime);
    }
    part->setLocalRotation(math::kIdentity);
}

}  // namespace ringshot::prototypes
