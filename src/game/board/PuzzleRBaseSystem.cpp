/*
 * Runs a ring-shaped board: aiming targets, the held set, the shot and the clearing of full
 * columns. Start sizes both grids and then calls _StartWork. BaseUpdate casts the pointer ray,
 * which sets Selected and the landing preview, lets InputCheck act and counts the time down. Merge
 * puts the held set into m_Blocks at Selected, or rejects it for one HP, and after kMoveTime
 * _checkLine clears columns and pays out points, HP and time. A block is entered in m_Blocks as
 * its move starts, so the grid runs ahead of what is seen.
 */
#include "game/board/PuzzleRBaseSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/RingGeometry.h"
#include "game/board/PuzzleControlButton.h"
#include "game/board/PuzzleRBlock.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effector.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "game/pointer/HandTransformFollower.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {

namespace {

// Shared by the flight of a shot, the slide of columns after a deletion and the wait before the
// line check. Were the wait shorter than the flight, blocks could be deleted before they arrive.
constexpr float kMoveTime = 0.3f;
// A target farther from the ray's start than this cannot be aimed at.
constexpr float kRayLength = 10.0f;

quat handRotation(const Ref<Transform>& hand) {
    return hand ? hand->rotation() : math::kIdentity;
}

}  // namespace

// --- launch and geometry ------------------------------------------------------------------------------

void PuzzleRBaseSystem::Start() {
    if (!m_GraphicRoot) m_GraphicRoot = transform();
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) Origin = tracker->transform();
    // One row more than m_Blocks, for the targets of row -1. Both grids get their size before
    // _StartWork, so that a derived class can fill them there.
    _Buttons.reset(m_XCount, m_YCount + 1);
    m_Blocks.reset(m_XCount, m_YCount);
    _StartWork();
}

// The remainder of a negative number is negative in C++, so it is lifted by one turn: with 40
// columns, -1 becomes 39 and 40 becomes 0. The early return avoids a division by zero.
int PuzzleRBaseSystem::wrapColumn(int x) const {
    if (m_XCount <= 0) return 0;
    int r = x % m_XCount;
    return r < 0 ? r + m_XCount : r;
}

// Column 0 lies on the +Z axis and the index grows toward +X. With 40 columns each step is 9
// degrees, so column 10 lies at 90 degrees, on +X. The column needs no wrapping here, as sine and
// cosine repeat.
vec3 PuzzleRBaseSystem::_getGridPosition(int x, int y) const {
    const float h = RingGeometry::rowHeight(y, m_YCount);
    const float a = static_cast<float>(x) * (360.0f / static_cast<float>(m_XCount)) * math::kDeg2Rad;
    return {RingGeometry::kRadius * std::sin(a), h, RingGeometry::kRadius * std::cos(a)};
}

// The point must not be the origin, which has no direction. (0, 0, 5) becomes (0, 0, 4).
vec3 PuzzleRBaseSystem::pullIn(const vec3& point) {
    return math::normalize(point) * (math::magnitude(point) - 1.0f);
}

// --- controller buttons -------------------------------------------------------------------------------

void PuzzleRBaseSystem::_createControllerButton(int x, int y) {
    GameObject* object =
        GameObject::Create("Grid_" + std::to_string(x) + "_" + std::to_string(y), ControllerRoot.get());
    Transform* node = object->transform();
    node->setLocalScale(vec3(1.0f));
    node->setLocalPosition(_getGridPosition(x, y));
    if (Camera* camera = Camera::main()) {
        vec3 eye = camera->transform()->position();
        // The eye is taken at the target's own height, so the target turns toward the player
        // without tilting. The position must be set before this, since it is read back here.
        eye.y = node->position().y;
        node->LookAt(eye, math::kUp);
    }
    object->setLayer(Layers::Controller);
    // Row -1 can be aimed at but has no cell to show, so it gets a collider and no renderer. The
    // others start hidden until changeMaterial lights them.
    if (y >= 0) {
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->setMesh(m_ControllerMesh);
        renderer->setSharedMaterial(m_ControllerNormalMaterial);
        renderer->setEnabled(false);
    }
    auto* collider = object->AddComponent<BoxCollider>();
    collider->size = vec3(0.92f, 0.96f, 0.5f);
    auto* button = object->AddComponent<PuzzleControlButton>();
    button->SetControlPosition(x, y);
    // Shifted by one row, so that row -1 is stored at index 0.
    if (_Buttons.contains(x, y + 1)) _Buttons(x, y + 1) = button;
}

void PuzzleRBaseSystem::_destroyControllerButton(int x, int y) {
    if (!_Buttons.contains(x, y + 1)) return;
    Ref<PuzzleControlButton>& cell = _Buttons(x, y + 1);
    if (PuzzleControlButton* button = cell.get()) {
        // The entry is cleared before the object is destroyed, so a later lookup finds no target
        // here.
        cell = nullptr;
        Destroy(button->gameObject());
    }
}

// --- sets -----------------------------------------------------------------------------------------

PuzzleRBlockSet* PuzzleRBaseSystem::_makeBlockSet() {
    return _makeBlockSet(PuzzleRBlockSet::getShape());
}

PuzzleRBlockSet* PuzzleRBaseSystem::_makeBlockSet(ShapeRef shape, COLORTYPE color) {
    GameObject* object = GameObject::Create("set");
    Transform* node = object->transform();
    node->setLocalRotation(math::euler(0.0f, 180.0f, 0.0f));
    node->setLocalPosition({5.0f, 2.0f, 4.0f});
    node->setLocalScale(vec3(0.25f));
    auto* set = object->AddComponent<PuzzleRBlockSet>();
    // The board is set before MakeSet, so the set knows it while its blocks are made.
    set->Board = this;
    set->MakeSet(std::move(shape), color);
    return set;
}

// Both versions of MakeHandSet end here. updateParent comes after SetParent so that it works with
// the new parent, as in PresetHolder::UpdateHolder.
void PuzzleRBaseSystem::placeHandSet() {
    if (!m_HandSet) return;
    m_HandSet->transform()->SetParent(m_HandTransform.get());
    m_HandSet->updateParent();
}

void PuzzleRBaseSystem::MakeHandSet() {
    m_HandSet = _makeBlockSet();
    placeHandSet();
}

void PuzzleRBaseSystem::MakeHandSet(ShapeRef shape, COLORTYPE color) {
    m_HandSet = _makeBlockSet(std::move(shape), color);
    placeHandSet();
}

// --- the frame step and aiming ------------------------------------------------------------------------

void PuzzleRBaseSystem::BaseUpdate() {
    // No aiming and no input while the set is still moving or no set is held; the clock below runs
    // on regardless.
    if (m_HandSet && !m_HandSet->isMoving()) {
        _rayCast();
        InputCheck();
    }
    _timer -= Time::deltaTime();
    _playtime += Time::deltaTime();
    // _EndWork is called again on each step that finds the timer at or below zero, so an override
    // has to cope with repeated calls.
    if (_timer <= 0.0f) {
        _hp = 0;
        _EndWork();
    }
}

void PuzzleRBaseSystem::_rayCast() {
    if (!Origin) return;
    const quat hand = handRotation(m_HandTransform);
    // The ray starts from the held set's block offset, turned with the hand, and not from the
    // pointer node itself.
    const vec3 offset = math::rotate(hand, PuzzleRBlockSet::BlockOffset());
    const vec3 origin = Origin->position() + offset;
    const vec3 forward = Origin->forward();
    const bool trackedRemote = InputState::current().isTrackedRemoteActive();
    HandSetOriginTracker* tracker = HandSetOriginTracker::instance();

    RaycastHit hit;
    if (Physics::Raycast(origin, forward, hit, kRayLength, Layers::maskOf(Layers::Controller))) {
        if (trackedRemote) {
            // Taking the offset off again gives a point that lies along the same direction as seen
            // from the tracker's own position, since the ray started at that position plus the
            // offset.
            if (tracker) tracker->SetTargetedPosition(hit.point - offset);
            HandTransformFollower::SetTargetPosition(hit.point, PuzzleRBlockSet::BlockOffset());
        }
        if (hit.collider) {
            if (auto* button = hit.collider->GetComponent<PuzzleControlButton>()) {
                // Selected changes only on a hit on a target. After a miss it keeps the last cell,
                // and Merge would still shoot there.
                Selected = POSITION(button->position().X, button->position().Y);
                changeMaterial();
            }
        }
    } else if (trackedRemote) {
        if (tracker) tracker->SetTargetedPosition(vec3(0.0f));
        // With nothing hit, the hand is sent to a point three units along the ray.
        HandTransformFollower::SetTargetPosition(origin + 3.0f * forward, PuzzleRBlockSet::BlockOffset());
    }
}

void PuzzleRBaseSystem::changeMaterial() {
    static const ShapeArray kEmpty{};
    const ShapeArray& shape = m_HandSet ? m_HandSet->Shape() : kEmpty;
    // The landing preview lights the cells the held set would take at Selected; every other target
    // shows nothing. Only the few lit cells can change, so only they are touched.
    std::vector<Ref<MeshRenderer>> lit;
    for (int si = 0; si < 2; ++si) {
        for (int sj = 0; sj < 2; ++sj) {
            if (shape[static_cast<std::size_t>(si)][static_cast<std::size_t>(sj)] == COLORTYPE::NONE)
                continue;
            // A set aimed at column 39 of 40 has its right half in column 0.
            const int i = wrapColumn(Selected.x + si);
            const int j = Selected.y + sj;
            // Rows do not wrap. With Selected.y at -1 the lower half of the set falls outside and
            // the upper half lights row 0.
            if (j < 0 || j >= m_YCount || !_Buttons.contains(i, j + 1)) continue;
            if (PuzzleControlButton* button = _Buttons(i, j + 1).get())
                if (auto* renderer = button->GetComponent<MeshRenderer>()) lit.emplace_back(renderer);
        }
    }
    for (const Ref<MeshRenderer>& renderer : _litCells) {
        // Cells that stay lit are passed over, and a renderer that has gone since the last aim is
        // skipped.
        if (!renderer || std::find(lit.begin(), lit.end(), renderer) != lit.end()) continue;
        renderer->setSharedMaterial(m_ControllerNormalMaterial);
        renderer->setEnabled(false);
    }
    for (const Ref<MeshRenderer>& renderer : lit) {
        renderer->setSharedMaterial(m_ControllerSelectedMaterial);
        renderer->setEnabled(true);
    }
    // Remembered so that the next call, clearPreview or a pause knows what is lit.
    _litCells = std::move(lit);
}

void PuzzleRBaseSystem::clearPreview() {
    for (const Ref<MeshRenderer>& renderer : _litCells) {
        if (!renderer) continue;
        renderer->setSharedMaterial(m_ControllerNormalMaterial);
        renderer->setEnabled(false);
    }
    _litCells.clear();
}

// --- the shot ---------------------------------------------------------------------------------------

void PuzzleRBaseSystem::Merge() {
    // Kept as a plain pointer, because m_HandSet is cleared before the object is destroyed.
    PuzzleRBlockSet* set = m_HandSet.get();
    if (!set) return;
    ++_stats.shots;
    // _mergeSet must run while the set is still held. On either outcome it moves the blocks to
    // another parent, so they are no longer below the set's object when that is destroyed.
    if (_mergeSet(Selected.x, Selected.y))
        _score += math::roundToInt(set->elaspedTime());
    else
        ++_stats.failedShots;
    if (m_Effector) m_Effector->Play(Effector::EFFECT_EVENT::SHOT);
    // With no set held, BaseUpdate stops aiming and reading input until the next MakeHandSet.
    m_HandSet = nullptr;
    Destroy(set->gameObject());
    _AfterShot();
}

bool PuzzleRBaseSystem::_mergeSet(int mx, int my) {
    PuzzleRBlockSet* set = m_HandSet.get();
    if (!set) return false;

    // The first pass only tests, so a set that does not fit leaves m_Blocks unchanged. Empty
    // places of the 2 x 2 layout are ignored, which lets a set with an empty lower row land from
    // row -1.
    bool fits = true;
    for (int i = 0; i < 2 && fits; ++i) {
        for (int j = 0; j < 2 && fits; ++j) {
            if (!set->GetBlock(i, j)) continue;
            const int tx = wrapColumn(mx + i);
            const int ty = my + j;
            // The row is tested before the cell is read, as m_Blocks accepts no row outside its
            // range.
            if (ty < 0 || ty >= m_YCount || m_Blocks(tx, ty)) fits = false;
        }
    }

    if (!fits) {
        _hp -= 1;
        // The bounds start inverted, so the first point replaces both. Their midpoint is where the
        // lost heart appears.
        vec3 lo(100.0f), hi(-100.0f);
        bool any = false;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                PuzzleRBlock* block = set->GetBlock(i, j);
                if (!block) continue;
                const int tx = wrapColumn(mx + i);
                block->transform()->SetParent(transform());
                // The rejected blocks get a position for their animation but are not entered in
                // m_Blocks.
                block->SetPosition(tx, my + j);
                const vec3 q = pullIn(_getGridPosition(tx, my + j));
                block->FailAction(q, 1.0f, kMoveTime);
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
                any = true;
            }
        }
        // Delayed by the flight time, so the heart is lost when the blocks reach the ring.
        if (any && m_EffectManager)
            m_EffectManager->fireEffectDelayed(EffectManager::EFFECT_EVENT::HEART_LOST, (lo + hi) * 0.5f,
                                               kMoveTime);
        return false;
    }

    // The board may be gone when a block arrives, so the callback holds a Ref and tests it.
    Ref<PuzzleRBaseSystem> self(this);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            PuzzleRBlock* block = set->GetBlock(i, j);
            if (!block) continue;
            const int tx = wrapColumn(mx + i);
            const int ty = my + j;
            block->transform()->SetParent(BoardRoot.get());
            block->SetPosition(tx, ty);
            // Coroutines still running on the block are stopped before the new move starts.
            block->StopAllCoroutines();
            block->MoveAction(_getGridPosition(tx, ty), 1.0f, kMoveTime, [self](PuzzleRBlock* arrived) {
                if (self) self->_moveEnded(arrived);
            });
            // The cell counts as taken at once, although the block is still on its way.
            m_Blocks(tx, ty) = block;
        }
    }
    return true;
}

void PuzzleRBaseSystem::_moveEnded(PuzzleRBlock* block) {
    if (m_Effector && block) m_Effector->Play(Effector::EFFECT_EVENT::GOOD, block->transform()->position());
}

void PuzzleRBaseSystem::_AfterShot() {
    StartCoroutine(_AfterShotWork());
}

Routine PuzzleRBaseSystem::_AfterShotWork() {
    // Gives the blocks time to land before full columns are looked for.
    co_await WaitForSeconds(kMoveTime);
    _checkLine();
}

// --- the line rule ----------------------------------------------------------------------------------

void PuzzleRBaseSystem::_checkLine() {
    int count = 0;
    int points = 0;
    vec3 sum(0.0f);
    int x = 0;
    // The scan moves on only past a column that is not full. It therefore ends only if
    // _generateLine does not keep supplying full columns.
    while (x < m_XCount) {
        bool full = true;
        bool sameColor = true;
        // May be null, but then the loop breaks at row 0, before the colour is compared.
        const PuzzleRBlock* bottom = m_Blocks(x, 0).get();
        for (int y = 0; y < m_YCount; ++y) {
            const PuzzleRBlock* block = m_Blocks(x, y).get();
            if (!block) {
                full = false;
                break;
            }
            // The row-0 block sets the colour; coins above it count for any colour.
            if (y > 0 && block->Color() != bottom->Color() && block->Color() != COLORTYPE::COIN)
                sameColor = false;
        }
        if (!full) {
            ++x;
            continue;
        }
        // The deletion happens during the scan, so the grid already holds the shifted columns when
        // the next one is examined.
        sum += _deleteLine(x, sameColor);
        points += sameColor ? 150 : 100;
        ++count;
        ++_stats.lines;
        if (sameColor) ++_stats.sameColorLines;
        // The columns behind x have slid into it: examine x again.
    }

    if (count == 0) return;
    // The average centre of the deleted columns, pulled inward so the effect stands in front of
    // the ring.
    const vec3 p = pullIn(sum / static_cast<float>(count));

    // Reached by two single-colour lines (2 x 150) or three mixed ones (3 x 100); either adds 2 HP
    // and raises the points to 400.
    if (points == 300) {
        _hp += 2;
        if (m_EffectManager) m_EffectManager->fireEffect(EffectManager::EFFECT_EVENT::HEART_GAIN, p);
        Debug::Log("Good!");
        points = 400;
    }

    float bonus = 0.0f;
    if (count == 2) {
        if (m_EffectManager) m_EffectManager->fireEffect(EffectManager::EFFECT_EVENT::BOMB_BONUS, p);
        bonus = 3.0f;
    } else if (count == 1) {
        bonus = 1.0f;
    }
    // The time bonus shrinks as the game goes on: the factor is 1.3 at the start, 1 at 30 seconds
    // and 0.1 from 120 seconds. Two lines thus give 3.9 seconds at the start and 0.3 late in the
    // game.
    _timer += bonus * (1.0f - (math::clamp(_playtime, 0.0f, 120.0f) - 30.0f) / 100.0f);
    _score += points;
}

vec3 PuzzleRBaseSystem::_deleteLine(int x, bool sameColorLine) {
    x = wrapColumn(x);
    vec3 lo(100.0f), hi(-100.0f);
    for (int y = 0; y < m_YCount; ++y) {
        PuzzleRBlock* block = m_Blocks(x, y).get();
        if (!block) continue;
        const vec3 local = block->transform()->localPosition();
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
        // The cell is emptied before the block's delete animation, so the column is free for the
        // shift below.
        m_Blocks(x, y) = nullptr;
        // One random delay for each block, shared by its deletion, its sound and its bomb effect
        // so that they stay together.
        const float d = Random::shared().Range(0.0f, 0.15f);
        const COLORTYPE color = block->Color();
        block->deleteAction(d, _tutorialFlag);
        const vec3 cell = _getGridPosition(x, y);
        if (m_Effector) m_Effector->Play(Effector::EFFECT_EVENT::BOMB, cell, d);
        if (!m_EffectManager) continue;
        // Coins come first, so a coin in a single-colour line shows the coin effect and no
        // coloured bomb.
        if (color == COLORTYPE::COIN) {
            m_EffectManager->fireEffect(EffectManager::EFFECT_EVENT::COIN_GAIN, pullIn(cell));
        } else if (sameColorLine) {
            // The coloured bomb effects must stand in the same order as the colours, starting at
            // BOMB_RED: red has offset 0.
            const int offset = static_cast<int>(color) - static_cast<int>(COLORTYPE::RED);
            m_EffectManager->fireEffectDelayed(
                static_cast<EffectManager::EFFECT_EVENT>(
                    static_cast<int>(EffectManager::EFFECT_EVENT::BOMB_RED) + offset),
                cell, d);
        } else {
            m_EffectManager->fireEffectDelayed(EffectManager::EFFECT_EVENT::BOMB_SMALL, cell, d);
        }
    }

    // Half of the ring closes the gap; the other half stays put.
    const int half = m_XCount / 2;
    // With 40 columns and x = 30, this visits 30 to 39 and then 0 to 9. Column 31 moves to 30,
    // column 0 to 39 and column 9 to 8, while 10 to 29 stay. The order must be ascending, since
    // each column moves into the one just emptied; the other way round would overwrite blocks.
    for (int i = x; i <= x + half - 1; ++i) {
        const int r = wrapColumn(i);
        const int to = wrapColumn(r - 1);
        for (int y = 0; y < m_YCount; ++y) {
            PuzzleRBlock* block = m_Blocks(r, y).get();
            if (!block) continue;
            m_Blocks(r, y) = nullptr;
            m_Blocks(to, y) = block;
            block->SetPosition(to, y);
            block->StopAllCoroutines();
            block->MoveAction(_getGridPosition(to, y), 1.0f, kMoveTime, nullptr);
        }
    }
    // The last column visited has nothing sliding into it, so it gets the new line: column 9 in
    // the example above.
    _generateLine(wrapColumn(x + half - 1));
    // The middle of the deleted blocks' bounds, which _checkLine averages over the lines to place
    // its effects.
    return (lo + hi) * 0.5f;
}

// --- pause and end ----------------------------------------------------------------------------------

void PuzzleRBaseSystem::setIsPaused(bool value) {
    Transform* root = m_GraphicRoot ? m_GraphicRoot.get() : transform();
    if (root) {
        for (BaseRenderer* renderer : root->gameObject()->GetComponentsInChildren<BaseRenderer>())
            renderer->setEnabled(!value);
        for (Image* image : root->gameObject()->GetComponentsInChildren<Image>()) image->setEnabled(!value);
    }
    // The held set and the landing preview stand apart from the graphics; nothing of the game may
    // show over the pause menu. Only what was shown comes back (unlit cells stay off).
    if (value && !_paused) {
        // Collected only on the change from running to paused. A second pause call would find
        // these renderers already off and lose the list of what to bring back.
        _hiddenByPause.clear();
        for (Transform* other : {m_HandTransform.get(), ControllerRoot.get()})
            if (other)
                for (BaseRenderer* renderer : other->gameObject()->GetComponentsInChildren<BaseRenderer>())
                    if (renderer->enabled()) {
                        renderer->setEnabled(false);
                        _hiddenByPause.emplace_back(renderer);
                    }
    } else if (!value) {
        // A block or target destroyed during the pause leaves an empty Ref, which is skipped.
        for (const Ref<BaseRenderer>& renderer : _hiddenByPause)
            if (renderer) renderer->setEnabled(true);
        _hiddenByPause.clear();
    }
    if (m_PauseMenu) m_PauseMenu->SetActive(value);
    _paused = value;
}

void PuzzleRBaseSystem::Resume() {
    // Without this test, a call outside a pause would switch on renderers below the graphic root
    // that are meant to be off.
    if (_paused) setIsPaused(false);
}

void PuzzleRBaseSystem::GameOver() {
    // Ends the game the same way as a run-out timer in BaseUpdate: HP to zero first, then the
    // hook, so _EndWork sees the final value.
    _hp = 0;
    _EndWork();
}

}  // namespace ringshot
