/*
 * Switches a slot's placeholder and moves a finished reward item onto the slot; the placeholder
 * reference is tested before use.
 */
#include "classic/mission/ItemSlot.h"

#include "classic/board/PuzzleBlock.h"
#include "platform/engine/Transform.h"

namespace ringshot::classic {

void ItemSlot::ShowWildObject() {
    if (WildObject) WildObject->SetActive(true);
}

void ItemSlot::HideWildObject() {
    if (WildObject) WildObject->SetActive(false);
}

void ItemSlot::makeReward(PuzzleBlock* item) {
    // A null item moves nothing, but the placeholder is still hidden below.
    if (item) {
        Transform* node = item->transform();
        node->setPosition(transform()->position());
        node->setLocalScale(vec3(1.0f));
        item->SetBlockPosition(PuzzleBoard::kSlotColumn, SlotIndex);
        node->setLocalScale(vec3(2.0f));
    }
    HideWildObject();
}

}  // namespace ringshot::classic
