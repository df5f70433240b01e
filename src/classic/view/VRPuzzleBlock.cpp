/*
 * Moves a block frame by frame with coroutines: to a cell, a slot or the hand, along a throw, and
 * outwards when destroyed. The position code drives this: it is stored before a routine starts,
 * MoveAction takes its parent and target from it, and a change of code ends the spin in the hand.
 * Throws first pass through leaveGame, then fly until the block has fallen or gone too far, and
 * destroy the object themselves.
 */
#include "classic/view/VRPuzzleBlock.h"

#include "classic/board/PuzzleSystemBase.h"
#include "classic/view/VRPuzzleView.h"
#include "game/effects/EffectManager.h"
#include "game/pointer/PointerRay.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace ringshot::classic {

namespace {
// Also added to positions in the ring's frame, which works because the ring turns itself only
// about the up axis.
const vec3 kGravity(0.0f, -9.8f, 0.0f);
constexpr float kThrowSpeed = 100.0f;

float horizontalLength(const vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// The same height, pushed out (or in) to the given horizontal distance from the vertical axis.
vec3 onCircle(const vec3& v, float radius) {
    // For example, (3, 2, 4) has r = 5, so a radius of 5.5 gives (3.3, 2, 4.4).
    const float r = horizontalLength(v);
    // A point on the axis has no direction to be pushed in, and dividing by r would fail.
    if (r <= 0.0f) return v;
    return vec3(v.x / r * radius, v.y, v.z / r * radius);
}
}  // namespace

VRPuzzleBlock::VRPuzzleBlock() = default;
VRPuzzleBlock::VRPuzzleBlock(const VRPuzzleBlock& other) = default;
VRPuzzleBlock::~VRPuzzleBlock() = default;

void VRPuzzleBlock::RegistView(PuzzleView* view) {
    PuzzleBlock::RegistView(view);
    // Null for a view of another kind, so each use of mVRView here tests it first.
    mVRView = dynamic_cast<VRPuzzleView*>(view);
}

void VRPuzzleBlock::SetColor(COLORTYPE c) {
    // The shape index stays and only the colour changes. Item blocks are created without a mesh
    // filter, so they keep their own look.
    if (mVRView && m_MeshFilter) m_MeshFilter->setMesh(mVRView->GetColorMesh(_meshIndex, c));
    PuzzleBlock::SetColor(c);
}

void VRPuzzleBlock::SetItemType(ITEMTYPE item) {
    PuzzleBlock::SetItemType(item);
}

void VRPuzzleBlock::SetBlockPosition(int x, int y) {
    SetBlockPosition(POSITION(x, y));
}

void VRPuzzleBlock::SetBlockPosition(const POSITION& pos) {
    // Ends an earlier move or the spin in the hand, which would otherwise go on changing the same
    // transform.
    StopAllCoroutines();
    storePosition(pos);
    setLocked(true);
    StartCoroutine(MoveAction());
}

void VRPuzzleBlock::faceCamera() {
    if (Camera* camera = Camera::main()) transform()->LookAt(camera->transform()->position());
}

Routine VRPuzzleBlock::MoveAction() {
    Transform* node = transform();
    const vec3 startScale = node->localScale();
    const bool rescale = startScale != vec3(1.0f);
    setLocked(true);
    if (mVRView) mVRView->SetBlockParent(this);
    // Read after the change of parent, because getPosition answers in the frame of the new parent
    // and both ends of the blend must share it.
    const vec3 start = node->localPosition();
    const vec3 target = mView ? mView->getPosition(X(), Y()) : start;
    co_await NextFrame();

    float timer = 0.0f;
    // With frames of 0.1 s the blend runs at t = 0, 0.4 and 0.8 and stops at 0.3 s, so the exact
    // target and scale are set after the loop.
    while (timer < moveTime) {
        const float t = timer / moveTime;
        node->setLocalPosition(math::lerp(start, target, t));
        // The scale follows the same blend as the position, so a block grows (or shrinks) to its final
        // size just as it lands.
        if (rescale) node->setLocalScale(math::lerp(startScale, vec3(1.0f), t));
        faceCamera();
        co_await NextFrame();
        timer += Time::deltaTime();
    }
    node->setLocalPosition(target);
    if (rescale) node->setLocalScale(vec3(1.0f));
    faceCamera();
    setLocked(false);

    if (position() != PuzzleBoard::kHand) co_return;
    HandComplete();
    while (position() == PuzzleBoard::kHand) {
        // One full turn per second about each axis, or 6 degrees a frame at 60 frames per second.
        const float spin = 360.0f * Time::deltaTime();
        node->setLocalRotation(node->localRotation() * math::euler(spin, spin, spin));
        co_await NextFrame();
    }
}

void VRPuzzleBlock::leaveGame() {
    setIsLive(false);
    setLocked(true);
    // ThrowingTo and ThrowingFailed do not stop coroutines; it is this new code that makes the
    // hand loop in MoveAction end.
    storePosition(PuzzleBoard::kGone);
    gameObject()->setLayer(Layers::Default);
    // The hand's code is passed outright, since the block's own code has already become kGone.
    if (isItem() && mBoard) mBoard->ItemWork(PuzzleBoard::kHand.X, PuzzleBoard::kHand.Y, mItemType);
    playSound(Effector::EFFECT_EVENT::SHOT);
    transform()->SetParent(nullptr, true);
}

bool VRPuzzleBlock::fellOrFlewAway() const {
    const vec3 at = transform()->position();
    return at.y <= kFloorHeight || math::magnitude(at) >= kFarDistance;
}

void VRPuzzleBlock::ThrowingTo(int x, int y, bool away) {
    leaveGame();
    const vec3 target = mView ? mView->getPosition(x, y) : vec3(0.0f);
    StartCoroutine(ThrowToPos(target, away));
}

Routine VRPuzzleBlock::ThrowToPos(vec3 pos, bool away) {
    Transform* node = transform();
    bool flying = true;
    node->setLocalRotation(math::kIdentity);
    // The target is in the ring's frame, so the block must be reparented before its local position
    // is used for the direction.
    if (mVRView) mVRView->SetBlockParent(this);
    const vec3 direction = math::normalize(pos - node->localPosition());
    vec3 velocity(0.0f);
    for (;;) {
        const float dt = Time::deltaTime();
        vec3 local = node->localPosition();
        // A throw marked away keeps its straight line even after the spark; the others bounce back
        // and fall.
        if (flying || away) {
            local += direction * kThrowSpeed * dt;
        } else {
            // The push along the throw slows the bounce: for a level throw, a backward speed of 5
            // is down to 2.5 after one second.
            velocity += (kGravity + direction * 2.5f) * dt;
            local += velocity * dt;
        }
        if (flying && horizontalLength(local) >= kSparkRadius) {
            if (!away) {
                // At 100 units per second a 60 Hz frame covers about 1.7 units, so the block can
                // overshoot the circle and is pulled back onto it.
                local = onCircle(local, kSparkRadius);
                velocity = -direction * 5.0f;
                velocity.x += Random::shared().Range(-1.0f, 2.0f);
            }
            // Stored before the effect is fired, because the effect takes the node's world
            // position.
            node->setLocalPosition(local);
            if (mSystem)
                if (EffectManager* particles = mSystem->particleEffector())
                    particles->fireEffect(EffectManager::EFFECT_EVENT::SPARK_BLOCK, node->position());
            flying = false;
        }
        node->setLocalPosition(local);
        co_await NextFrame();
        if (fellOrFlewAway()) {
            Destroy(gameObject());
            co_return;
        }
    }
}

void VRPuzzleBlock::ThrowingFailed() {
    leaveGame();
    StartCoroutine(ThrowFailWork());
}

Routine VRPuzzleBlock::ThrowFailWork() {
    Transform* node = transform();
    bool flying = true;
    node->setLocalRotation(math::kIdentity);
    // Thrown away along the gaze it was aimed with.
    const vec3 direction = PointerRay::gaze().direction;
    vec3 velocity(0.0f);
    for (;;) {
        const float dt = Time::deltaTime();
        // World coordinates, unlike ThrowToPos: leaveGame has removed the parent, and the gaze
        // direction is in world space.
        vec3 at = node->position();
        if (flying) {
            at += direction * kThrowSpeed * dt;
        } else {
            velocity += (kGravity + direction * 2.5f) * dt;
            at += velocity * dt;
        }
        if (flying && horizontalLength(at) >= kSparkRadius) {
            at = onCircle(at, kSparkRadius);
            // The throw direction turned a quarter about the vertical, so the scatter is sideways
            // whichever way the player faced.
            const vec3 side = math::rotate(math::angleAxis(90.0f, math::kUp), direction);
            velocity = -direction * 5.0f + side * Random::shared().Range(-2.0f, 2.0f);
            node->setPosition(at);
            if (mSystem)
                if (EffectManager* particles = mSystem->particleEffector())
                    particles->fireEffect(EffectManager::EFFECT_EVENT::SPARK_BLOCK, node->position());
            flying = false;
        }
        node->setPosition(at);
        co_await NextFrame();
        if (fellOrFlewAway()) {
            Destroy(gameObject());
            co_return;
        }
    }
}

void VRPuzzleBlock::BlockDestroyWork() {
    StopAllCoroutines();
    StartCoroutine(BlockDestroyedProc());
    StartCoroutine(RealDestroyWork());
}

Routine VRPuzzleBlock::BlockDestroyedProc() {
    co_await WaitForSeconds(0.25f);
    // For the first quarter second of the fall the block still carries the code it was destroyed
    // with.
    storePosition(PuzzleBoard::kGone);
}

Routine VRPuzzleBlock::RealDestroyWork() {
    Transform* node = transform();
    const vec3 dir =
        math::normalize(node->localPosition()) + node->right() * Random::shared().Range(-0.5f, 0.5f);
    vec3 velocity = dir * 4.0f;
    float timer = 0.0f;
    for (;;) {
        const float dt = Time::deltaTime();
        node->setLocalPosition(node->localPosition() + velocity * dt);
        velocity += kGravity * dt;
        // Slows the outward push from 4 to 2.5 times dir over the 1.5 seconds the block has left.
        velocity -= dir * dt;
        timer += dt;
        co_await NextFrame();
        if (timer >= 1.5f) {
            Destroy(gameObject());
            co_return;
        }
    }
}

}  // namespace ringshot::classic
