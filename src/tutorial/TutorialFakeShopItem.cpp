/*
 * Lets the player preview a skin by pointing at its slot and take it by pushing the slot.
 */
#include "tutorial/TutorialFakeShopItem.h"

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/shop/BlockPreviewSample.h"
#include "frontend/shop/ShopPriceTag.h"
#include "game/board/PuzzleRBlock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace ringshot {

void TutorialFakeShopItem::OverPoint() {
    if (BlockPreviewSample* sample = preview.get()) sample->ShowPreview(item.m_BlockPrefab);
}

void TutorialFakeShopItem::OnPush() {
    if (!selectable) return;
    // The unlock comes before the save, so that the saved record already holds the new skin.
    BlockPrefabInstance::ShopData().UnlockBlockFree(item);
    BlockPrefabInstance::SaveData();
    if (auto* block = GetComponent<PuzzleRBlock>()) block->ChangeColor(PuzzleRBlock::COLORTYPE::WHITE);
    if (auto* tag = GetComponentInChildren<ShopPriceTag>(true)) Destroy(tag->gameObject());
    MenuButton::OnPush();
}

}  // namespace ringshot
