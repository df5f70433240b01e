/*
 * Turns a block upright toward the main camera and plays its moves, shake and removal as
 * coroutines. The public starters launch routines that write the node's local pose, wait a frame
 * and repeat. A move ends by calling its Action, which is how FailAction leads to BoundAction and
 * then SelfDestroy, and DestroyAction to FallAction and the same end. The moves store the position
 * they wrote in BasePosition and the shake adds its offset to that, so both can run together.
 * Update writes only the rotation and so disturbs neither.
 */
#include "game/board/PuzzleRBlock.h"

#include <cmath>

#include "content/shop/BlockPrefabInstance.h"
#include "game/effects/EffectComfort.h"
#include "game/effects/Effector.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {

namespace {

// Added to the velocity in _MoveAction2, which moves the local position, so down here is the
// parent's down.
const vec3 kGravity{0.0f, -9.8f, 0.0f};

// The eye in a parent's frame, shared by all the blocks of one board in a frame: one inverse per board
// instead of a world position per block. Only usable while the parent turns about the vertical alone
// and scales both horizontal axes alike, so that a turn about the parent's vertical is one about the
// world's.
struct ParentEye {
    // Null at first, so the first lookup cannot match and has to fill the entry.
    const World* world = nullptr;
    std::int64_t frame = -1;
    const Transform* parent = nullptr;
    std::uint64_t parentVersion = 0;
    const Transform* eye = nullptr;
    std::uint64_t eyeVersion = 0;
    bool usable = false;
    vec3 position{0.0f};
};

// There is one entry per World, refilled when any of its keys differs. Blocks under another parent
// overwrite it, so it pays off when blocks with the same parent update one after another. Use the
// reference at once, as the next call may rewrite it.
const ParentEye& eyeInParent(const Transform* parent, const Transform* eye) {
    World* world = &World::current();
    ParentEye& cached = world->state<ParentEye>();
    if (cached.world == world && cached.frame == Time::frameCount() && cached.parent == parent &&
        cached.parentVersion == parent->version() && cached.eye == eye && cached.eyeVersion == eye->version())
        return cached;
    cached = {world, Time::frameCount(), parent, parent->version(), eye, eye->version(), false, vec3(0.0f)};
    const quat turn = parent->rotation();
    const vec3 scale = parent->lossyScale();
    // With x and z at zero the turn is purely about y. A zero scale has no inverse, and unequal
    // horizontal scales such as (1, 1, 2) would distort the angle, so the caller then works in
    // world space.
    cached.usable = std::fabs(turn.x) < 1e-6f && std::fabs(turn.z) < 1e-6f &&
                    std::fabs(std::fabs(scale.x) - std::fabs(scale.z)) <= 1e-6f * std::fabs(scale.x) &&
                    scale.x != 0.0f;
    if (cached.usable) cached.position = parent->InverseTransformPoint(eye->position());
    return cached;
}

// Upright toward (dx, dz) from the block, without trigonometry: the half-angle turn of the direction.
bool facingToward(float dx, float dz, quat& facing) {
    const float length2 = dx * dx + dz * dz;
    // Straight above or below there is no heading; `facing` is left unset and the caller keeps the
    // old rotation.
    if (length2 < 1e-10f) return false;
    const float w = std::sqrt(length2) + dz;  // 2 cos^2(half) * length
    const float norm2 = w * w + dx * dx;
    // For dx = 0 and dz = -2, w is 2 - 2 = 0, and the normalising below would divide by zero.
    if (norm2 <= 1e-20f * length2) {
        facing = quat(0.0f, 0.0f, 1.0f, 0.0f);  // straight behind: a half turn
        return true;
    }
    // w and dx are the cosine and sine of the half angle times a common factor, so normalising is
    // enough. For (1, 0), w is 1 and norm2 is 2, giving quat(0.707, 0, 0.707, 0), a 90 degree
    // turn.
    const float inv = 1.0f / std::sqrt(norm2);
    facing = quat(w * inv, 0.0f, dx * inv, 0.0f);
    return true;
}

}  // namespace

bool PuzzleRBlock::paused() const {
    return System && System->isPaused();
}

void PuzzleRBlock::Update() {
    Camera* camera = Camera::main();
    if (!camera) return;
    // Upright, facing the player: a turn about the vertical axis only. While the board turns about the
    // player, that turn stays the same relative to the board, so most frames change nothing.
    Transform* node = transform();
    const Transform* eye = camera->transform();
    const Transform* parent = node->parent();
    if (parent) {
        const ParentEye& view = eyeInParent(parent, eye);
        if (view.usable) {
            // Nothing to do while neither the block nor the eye moved in the board's frame.
            if (facedNode_ == node && facedParent_ == parent && facedVersion_ == node->localVersion() &&
                facedEye_ == view.position)
                return;
            const vec3 at = node->localPosition();
            quat local;
            // A quaternion and its negative are the same rotation, hence the fabs. Differences too
            // small to matter are not written.
            if (facingToward(view.position.x - at.x, view.position.z - at.z, local) &&
                std::fabs(glm::dot(local, node->localRotation())) < 1.0f - 1e-7f)
                node->setLocalRotation(local);
            facedNode_ = node;
            facedParent_ = parent;
            // Read after the write above, so that the block's own turn does not count as a
            // movement in the next frame.
            facedVersion_ = node->localVersion();
            facedEye_ = view.position;
            return;
        }
    }
    // Forgets the parent-frame record, so the early return cannot match a stale one once that path
    // is usable again.
    facedNode_ = nullptr;
    const vec3 toEye = eye->position() - node->position();
    quat facing;
    if (!facingToward(toEye.x, toEye.z, facing)) return;
    // `facing` is in world axes but the node stores a local rotation, so the parent's rotation is
    // taken off: parent * local = facing.
    const quat local = parent ? glm::inverse(parent->rotation()) * facing : facing;
    if (std::fabs(glm::dot(local, node->localRotation())) < 1.0f - 1e-7f) node->setLocalRotation(local);
}

void PuzzleRBlock::ChangeColor(COLORTYPE color) {
    _color = color;
    const int value = static_cast<int>(color);
    // These bounds also guard the array index: RED is 1 and takes mesh 0, COIN is 7 and takes mesh
    // 6.
    if (value >= static_cast<int>(COLORTYPE::RED) && value <= static_cast<int>(COLORTYPE::COIN)) {
        if (m_MeshFilter) m_MeshFilter->setMesh(m_BlockMeshes[static_cast<std::size_t>(value - 1)]);
    } else {
        Destroy(gameObject());
    }
}

// --- starting the animations --------------------------------------------------------------------------

void PuzzleRBlock::MoveAction(const vec3& position, float scale, float time, Action action, bool stopRumble) {
    // Ends every routine of the block, not the shake alone, so an unfinished earlier move never
    // calls its Action.
    if (stopRumble) StopAllCoroutines();
    StartCoroutine(_MoveAction(position, vec3(scale), time, std::move(action)));
}

void PuzzleRBlock::FailAction(const vec3& position, float scale, float time) {
    // `time` may be 0: _MoveAction then sets the target after one frame and starts the bounce
    // after another.
    StopAllCoroutines();
    StartCoroutine(
        _MoveAction(position, vec3(scale), time, [](PuzzleRBlock* block) { block->BoundAction(block); }));
}

void PuzzleRBlock::DestroyAction(const vec3& position, float scale, float time) {
    StopAllCoroutines();
    StartCoroutine(
        _MoveAction(position, vec3(scale), time, [](PuzzleRBlock* block) { block->FallAction(block); }));
}

void PuzzleRBlock::deleteAction(float time, bool tutorial) {
    StopAllCoroutines();
    StartCoroutine(_deleteAction(time, tutorial));
}

void PuzzleRBlock::Rumble(float waitTime, float time, float min, float max) {
    // The shake centres on BasePosition, which is zero until something writes it, so the block
    // should be placed before waitTime is over.
    StartCoroutine(_rumbleAction(waitTime, time, min, max));
}

// --- arrival actions ----------------------------------------------------------------------------------

void PuzzleRBlock::FallAction(PuzzleRBlock* block) {
    if (!block) return;
    block->StopAllCoroutines();
    if (block->System && block->System->SoundEffector())
        block->System->SoundEffector()->Play(Effector::EFFECT_EVENT::MISS, block->transform()->position());
    const float dx = Random::shared().Range(-1.0f, 1.0f);
    const float dz = Random::shared().Range(-1.0f, 1.0f);
    // A timed move, not a fall under gravity: 5 units down in 0.3 s from wherever the block is
    // now.
    const vec3 target = block->transform()->localPosition() + vec3(dx, -5.0f, dz);
    block->StartCoroutine(
        block->_MoveAction(target, vec3(1.0f), 0.3f, [](PuzzleRBlock* b) { b->SelfDestroy(b); }));
}

void PuzzleRBlock::BoundAction(PuzzleRBlock* block) {
    if (!block) return;
    block->StopAllCoroutines();
    if (block->System && block->System->SoundEffector())
        block->System->SoundEffector()->Play(Effector::EFFECT_EVENT::MISS, block->transform()->position());
    const float dx = Random::shared().Range(-1.0f, 1.0f);
    const float dz = Random::shared().Range(-1.0f, 1.0f);
    // The first part points to the parent's origin and is not normalised, so distant blocks leave
    // faster; the second is a mostly upward unit vector. At (0, 0, 2) with no sideways draw this
    // is (0, 1, -2), and speed 5 makes it (0, 5, -10).
    const vec3 dir = -block->transform()->localPosition() + math::normalize(vec3(dx, 3.0f, dz));
    block->StartCoroutine(block->_MoveAction2(dir, 5.0f, 0.5f, [](PuzzleRBlock* b) { b->SelfDestroy(b); }));
}

void PuzzleRBlock::SelfDestroy(PuzzleRBlock* block) {
    if (block) Destroy(block->gameObject());
}

// --- the routines -------------------------------------------------------------------------------------
// Each advances its clock only while the board is not paused, so a paused game freezes them in place.

Routine PuzzleRBlock::_MoveAction(vec3 position, vec3 scale, float time, Action action) {
    Transform* node = transform();
    co_await NextFrame();
    // Read after the wait, the start pose includes what the caller changed in its own frame. Zero
    // time skips the glide and the division.
    if (time > 0.0f) {
        const vec3 startPosition = node->localPosition();
        const vec3 startScale = node->localScale();
        float elapsed = 0.0f;
        for (;;) {
            // Square root: fast start, gentle arrival.
            const float rate = std::sqrt(elapsed / time);
            node->setLocalScale(math::lerp(startScale, scale, rate));
            node->setLocalPosition(math::lerp(startPosition, position, rate));
            BasePosition = node->localPosition();
            co_await NextFrame();
            if (!paused()) elapsed += Time::deltaTime();
            // Tests the rate already shown, not the advanced clock, so the last pose stays up for
            // a frame.
            if (rate >= 1.0f) break;
        }
    }
    // The last rate can pass 1, as in sqrt(0.21 / 0.2) = 1.02, so the exact target is set here.
    node->setLocalScale(scale);
    node->setLocalPosition(position);
    BasePosition = node->localPosition();
    co_await NextFrame();
    if (action) action(this);
}

Routine PuzzleRBlock::_deleteAction(float time, bool tutorial) {
    Transform* node = transform();
    const vec3 endScale(0.01f);
    co_await NextFrame();
    if (time > 0.0f) {
        const vec3 startScale = node->localScale();
        float elapsed = 0.0f;
        for (;;) {
            // Squared: slow start, then gone.
            const float t = elapsed / time;
            // Half the time gives 0.25, leaving three quarters of the shrinking for the second
            // half.
            const float rate = t * t;
            node->setLocalScale(math::lerp(startScale, endScale, rate));
            BasePosition = node->localPosition();
            co_await NextFrame();
            if (!paused()) elapsed += Time::deltaTime();
            if (rate >= 1.0f) break;
        }
    }
    node->setLocalScale(endScale);
    BasePosition = node->localPosition();
    co_await NextFrame();
    // Paid here, at the very end, so that a block taken away by other means pays nothing.
    if (!tutorial && _color == COLORTYPE::COIN) {
        // The coin is added first so that the save includes it.
        BlockPrefabInstance::ShopData().AddCoin();
        BlockPrefabInstance::SaveData();
    }
    Destroy(gameObject());
}

Routine PuzzleRBlock::_MoveAction2(vec3 dir, float speed, float time, Action action) {
    Transform* node = transform();
    vec3 velocity = dir * speed;
    co_await NextFrame();
    if (time > 0.0f) {
        float elapsed = 0.0f;
        do {
            // Zero while paused, so position, velocity and clock all hold; one value taken before
            // the wait serves all three.
            const float step = paused() ? 0.0f : Time::deltaTime();
            node->setLocalPosition(node->localPosition() + velocity * step);
            BasePosition = node->localPosition();
            co_await NextFrame();
            // An upward speed of 5 loses 9.8 * 0.5 = 4.9 in a 0.5 s bounce, so such a block ends
            // near the top of its arc.
            velocity += kGravity * step;
            elapsed += step;
        } while (elapsed < time);
    }
    BasePosition = node->localPosition();
    co_await NextFrame();
    if (action) action(this);
}

Routine PuzzleRBlock::_rumbleAction(float waitTime, float time, float min, float max) {
    Transform* node = transform();
    // Plain game time: this wait runs on while paused.
    co_await WaitForSeconds(waitTime);
    float elapsed = 0.0f;
    float rate = 0.0f;
    do {
        // Without a duration t is 1 at once and the loop makes a single pass.
        const float t = time > 0.0f ? elapsed / time : 1.0f;
        rate = t * t;
        const float amplitude = math::lerp(min, max, rate) * EffectComfort::shakeScale();
        // The phase follows the squared rate, so the shake quickens as it widens. With time 3 the
        // cosine makes 10 * 3 / 2 = 15 turns and the sine 12.
        const vec3 offset(std::cos(rate * 10.0f * time * math::kPi) * amplitude,
                          std::sin(rate * 8.0f * time * math::kPi) * amplitude, 0.0f);
        // Built from BasePosition, not from the present position, so offsets do not add up from
        // frame to frame.
        node->setLocalPosition(BasePosition + offset);
        co_await NextFrame();
        if (!paused()) elapsed += Time::deltaTime();
    } while (rate < 1.0f);
    node->setLocalPosition(BasePosition);
}

}  // namespace ringshot
