/*
 * Builds and clears the lessons' board from lists of cells. The Make methods wrap the column, skip
 * rows that hasRow refuses, and place what they create at the base's grid position for that cell;
 * blocks are also entered in m_Blocks, which the later calls read. Awake registers the board as
 * the instance that the lessons and the built-in player work with, and puts the hints away until a
 * lesson asks for one. Aiming targets, markers and blocks are separate layers, so a lesson can lay
 * out or remove one without the others.
 */
#include "tutorial/PuzzleRTutorialSystem.h"

#include "game/board/PuzzleRBlock.h"
#include "game/board/PuzzleRBlockSet.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"

namespace ringshot {

namespace {

void setActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void PuzzleRTutorialSystem::Awake() {
    _instance = this;
    _tutorialFlag = true;
    for (const Ref<GameObject>* hint : {&TabAnimation, &SlideAnimation, &LumoControllerL, &LumoControllerR})
        setActive(*hint, false);
}

void PuzzleRTutorialSystem::OnDestroy() {
    // Cleared only while it still points here, so a board that has registered itself since then
    // keeps its place.
    if (_instance->get() == this) _instance = nullptr;
}

void PuzzleRTutorialSystem::Update() {
    BaseUpdate();
}

PuzzleRBlock* PuzzleRTutorialSystem::CreateBlankBlock() {
    PuzzleRBlock* block = Instantiate(OriginBlock.get());
    if (block) block->System = this;
    return block;
}

void PuzzleRTutorialSystem::faceCamera(Transform* node) {
    if (Camera* camera = Camera::main()) {
        vec3 eye = camera->transform()->position();
        // The eye is brought to the node's own height, so the node turns about the vertical and
        // does not tilt. The node must already be placed, since its position decides the
        // direction.
        eye.y = node->position().y;
        node->LookAt(eye, math::kUp);
    }
}

bool PuzzleRTutorialSystem::hasRow(int y, bool withTargetRow) const {
    return y >= (withTargetRow ? -1 : 0) && y < m_YCount;
}

void PuzzleRTutorialSystem::MakeController(const std::vector<POSITION>& positionList) {
    for (const POSITION& p : positionList)
        if (hasRow(p.y, true)) _createControllerButton(wrapColumn(p.x), p.y);
}

void PuzzleRTutorialSystem::MakeTarget(const std::vector<POSITION>& positionList) {
    for (const POSITION& p : positionList) {
        if (!hasRow(p.y, true)) continue;
        GameObject* marker = Instantiate(TargetMark.get(), ControllerRoot.get());
        if (!marker) continue;
        Transform* node = marker->transform();
        node->setLocalScale(vec3(0.6f));
        // Aiming targets use the same wrapped column and grid position, and the built-in player
        // relies on that to match a marker to its target.
        node->setLocalPosition(_getGridPosition(wrapColumn(p.x), p.y));
        faceCamera(node);
        TargetList.emplace_back(marker);
    }
}

void PuzzleRTutorialSystem::MakeBoard(const std::vector<POSITION>& positionList, COLORTYPE color) {
    for (const POSITION& p : positionList) {
        if (!hasRow(p.y, false)) continue;
        COLORTYPE c = color;
        // The draw is made per cell, so one call with NONE can give a board of mixed colours. The
        // + 1 is there to let WHITE be drawn too.
        if (c == COLORTYPE::NONE)
            c = static_cast<COLORTYPE>(Random::shared().Range(static_cast<int>(COLORTYPE::RED),
                                                              static_cast<int>(COLORTYPE::WHITE) + 1));
        PuzzleRBlock* block = CreateBlankBlock();
        if (!block) continue;
        const int x = wrapColumn(p.x);
        // The block is told the wrapped column, the same one that indexes m_Blocks below; a raw -1
        // would not match its cell.
        block->SetPosition(x, p.y);
        block->ChangeColor(c);
        Transform* node = block->transform();
        node->SetParent(BoardRoot.get());
        node->setLocalScale(vec3(1.0f));
        node->setLocalPosition(_getGridPosition(x, p.y));
        faceCamera(node);
        m_Blocks(x, p.y) = block;
    }
}

void PuzzleRTutorialSystem::ChangeToCoin(const POSITION& pos) {
    if (!hasRow(pos.y, false)) return;
    // Works on blocks already placed, so it has to follow MakeBoard; an empty cell is left as it
    // is.
    if (PuzzleRBlock* block = m_Blocks(wrapColumn(pos.x), pos.y).get()) block->ChangeColor(COLORTYPE::COIN);
}

void PuzzleRTutorialSystem::RemoveTarget() {
    for (const Ref<GameObject>& marker : TargetList)
        if (marker) Destroy(marker.get());
    TargetList.clear();
}

void PuzzleRTutorialSystem::DestroyBoard() {
    for (int i = 0; i < m_XCount; ++i) {
        // Row -1 has aiming targets but no blocks, so the loop starts there and skips the m_Blocks
        // lookup for it.
        for (int j = -1; j < m_YCount; ++j) {
            _destroyControllerButton(i, j);
            if (j < 0) continue;
            if (PuzzleRBlock* block = m_Blocks(i, j).get()) {
                block->DestroyAction(block->transform()->localPosition(), 1.0f, 0.0f);
                m_Blocks(i, j) = nullptr;
            }
        }
    }
}

void PuzzleRTutorialSystem::Rotate(bool right) {
    if (PuzzleRBlockSet* set = m_HandSet.get()) set->Rotate(right);
}

void PuzzleRTutorialSystem::showHint(const Ref<GameObject>& hint, int state) {
    setActive(hint, true);
    const InputState& input = InputState::current();
    auto showModel = [&](const Ref<GameObject>& model, ControllerKind remote) {
        // The model of a remote that is not connected stays hidden, so a player with one remote
        // sees one model.
        if (!model || !input.isConnected(remote)) return;
        model->SetActive(true);
        if (auto* animator = model->GetComponent<Animator>()) animator->SetInteger("state", state);
    };
    showModel(LumoControllerL, ControllerKind::LeftTrackedRemote);
    showModel(LumoControllerR, ControllerKind::RightTrackedRemote);
}

void PuzzleRTutorialSystem::hideHints(const Ref<GameObject>& hint) {
    setActive(hint, false);
    // Both models are hidden whatever is connected now, which also covers a remote that dropped
    // out while its hint was up.
    setActive(LumoControllerL, false);
    setActive(LumoControllerR, false);
}

void PuzzleRTutorialSystem::VisibleTabAnimation(bool visible) {
    if (visible)
        showHint(TabAnimation, 0);
    else
        hideHints(TabAnimation);
}

void PuzzleRTutorialSystem::VisibleSlideAnimation(bool visible) {
    if (visible)
        showHint(SlideAnimation, 1);
    else
        hideHints(SlideAnimation);
}

}  // namespace ringshot
