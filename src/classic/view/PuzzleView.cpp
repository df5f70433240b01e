/*
 * Supplies the base behaviour of a board view: it creates blocks bound to itself, moves the
 * selection marker and keeps the reward slot positions. The marker is placed through the virtual
 * getPosition, so a subclass that overrides it moves the marker too. SetItemSlotCount must run
 * before SetItemSlotPosition, since it sizes the list and writes outside that size are dropped.
 */
#include "classic/view/PuzzleView.h"

#include <stdexcept>

#include "classic/board/PuzzleBlock.h"
#include "platform/engine/Transform.h"

namespace ringshot::classic {

PuzzleView::PuzzleView() = default;
PuzzleView::PuzzleView(const PuzzleView& other) = default;
PuzzleView::~PuzzleView() = default;

vec3 PuzzleView::getPosition(int x, int y) {
    (void)x;
    (void)y;
    return vec3(0.0f);
}

void PuzzleView::SetBlockPosition(PuzzleBlock* block, int x, int y) {
    (void)block;
    (void)x;
    (void)y;
    throw std::logic_error("PuzzleView::SetBlockPosition is not implemented; use a view that places blocks");
}

PuzzleBlock* PuzzleView::CreateBlankBlock() {
    GameObject* object = GameObject::Create("PuzzleBlock");
    auto* block = object->AddComponent<PuzzleBlock>();
    block->RegistView(this);
    return block;
}

PuzzleBlock* PuzzleView::CreateItemBlock(ITEMTYPE type) {
    GameObject* object = GameObject::Create("PuzzleItem");
    auto* block = object->AddComponent<PuzzleBlock>();
    block->RegistView(this);
    block->SetItemType(type);
    return block;
}

void PuzzleView::SetSelectView(int x, int y) {
    if (!SelectView) return;
    Transform* marker = SelectView->transform();
    if (x == PuzzleBoard::kSlotColumn) {
        // Slot positions are world positions, unlike cells, which are in this view's (turning) frame.
        marker->setPosition(getPosition(x, y));
    } else if (mBoard && !mBoard->isCell(x, y)) {
        // The hand and blocks already gone from the ring have no place for the marker to go.
        return;
    } else {
        marker->setLocalPosition(getPosition(x, y));
    }
    // Turned after it is placed, because the direction to the origin depends on where the marker
    // now stands.
    marker->LookAt(vec3(0.0f));
    SelectView->SetActive(true);
}

void PuzzleView::HideSelectView() {
    if (SelectView) SelectView->SetActive(false);
}

// Refills the whole list with zero vectors, so positions set earlier are lost; a negative count
// empties it.
void PuzzleView::SetItemSlotCount(int count) {
    ItemSlotPositions.assign(static_cast<std::size_t>(count < 0 ? 0 : count), vec3(0.0f));
}

// After a count of 3, indices 0 to 2 are stored, while -1 and 3 are ignored.
void PuzzleView::SetItemSlotPosition(int index, const vec3& pos) {
    if (index >= 0 && static_cast<std::size_t>(index) < ItemSlotPositions.size())
        ItemSlotPositions[static_cast<std::size_t>(index)] = pos;
}

vec3 PuzzleView::GetItemSlotPosition(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < ItemSlotPositions.size())
        return ItemSlotPositions[static_cast<std::size_t>(index)];
    return vec3(0.0f);
}

}  // namespace ringshot::classic
