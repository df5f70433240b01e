#include "frontend/shop/BlockShopBlockItem.h"

#include <string>

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/shop/BlockPreviewSample.h"
#include "frontend/shop/ShopPriceTag.h"
#include "game/board/PuzzleRBlock.h"
#include "game/effects/CommonEffector.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

namespace ringshot {

void BlockShopBlockItem::OverPoint() {
    if (BlockPreviewSample* sample = preview.get()) sample->ShowPreview(item.m_BlockPrefab);
}

void BlockShopBlockItem::OnPush() {
    BlockSetData& data = BlockPrefabInstance::ShopData();
    Debug::Log("Coin : " + std::to_string(data.Coin()));
    if (!data.isUnlocked(item.m_Name)) {
        if (data.UnlockBlock(item)) {
            BlockPrefabInstance::SaveData();
            if (auto* block = GetComponent<PuzzleRBlock>())
                block->ChangeColor(PuzzleRBlock::COLORTYPE::WHITE);
            if (auto* tag = GetComponentInChildren<ShopPriceTag>(true)) Destroy(tag->gameObject());
            Debug::Log("buy");
        } else {
            Debug::Log("buy failed");
        }
    }
    const std::string selectedBefore = data._selectedBlockName;
    const bool selected = data.SelectBlock(item);
    // The chosen skin is saved as soon as it changes, not with the next purchase or coin: the record's
    // bytes are those the next SaveData would write, a kill in between no longer loses the choice.
    if (data._selectedBlockName != selectedBefore) BlockPrefabInstance::SaveData();
    if (selected && !OnSelected.empty()) OnSelected.raise(transform());
    if (CommonEffector* effector = CommonEffector::Instance())
        effector->Play(CommonEffector::EFFECT_EVENT::COMMON_BTN);
}

}  // namespace ringshot
