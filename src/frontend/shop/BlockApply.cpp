/*
 * Looks up the selected skin's name in the shop list once, at start, and copies the match's
 * template reference into PuzzleR's static.
 */
#include "frontend/shop/BlockApply.h"

#include "content/shop/BlockPrefabInstance.h"
#include "game/loop/PuzzleR.h"

namespace ringshot {

void BlockApply::Start() {
    if (const BlockSetItem* item = BlockPrefabInstance::find(BlockPrefabInstance::ShopData().SelectedBlock()))
        PuzzleR::m_BlockOrigin = item->m_BlockPrefab;
}

}  // namespace ringshot
