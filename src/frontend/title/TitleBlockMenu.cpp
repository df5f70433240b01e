#include "frontend/title/TitleBlockMenu.h"

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/title/TitleSkin.h"
#include "game/board/PuzzleRBlock.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

namespace ringshot {

void TitleBlockMenu::Awake() {
    PuzzleRBlock* blockTemplate = TitleSkin::findTemplate(BlockPrefabInstance::ShopData()._selectedBlockName);
    // The shop only ever selects listed skins; should a record name another, the stand stays empty and
    // the game keeps the template it had.
    if (!blockTemplate) return;
    TitleSkin::setGameTemplate(blockTemplate);

    PuzzleRBlock* block = Instantiate(blockTemplate, transform());
    if (!block) return;
    block->transform()->setLocalScale(vec3(1.0f));
    block->transform()->setLocalPosition(vec3(0.0f));
    using COLORTYPE = PuzzleRBlock::COLORTYPE;
    constexpr COLORTYPE kColors[] = {COLORTYPE::RED, COLORTYPE::GREEN, COLORTYPE::BLUE, COLORTYPE::YELLOW};
    block->ChangeColor(kColors[Random::shared().Range(0, 4)]);
}

}  // namespace ringshot
