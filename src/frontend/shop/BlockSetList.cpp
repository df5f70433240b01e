/*
 * Builds the shop's list resource from the renderer's skins, pairing each skin that has a title
 * template with a price set by its position. A usable list that is already registered is kept.
 */
#include "frontend/shop/BlockSetList.h"

#include <array>

#include "content/shop/BlockPrefabInstance.h"
#include "content/shop/BlockSet.h"
#include "content/skins/BlockSkinRegistry.h"
#include "frontend/title/TitleSkin.h"
#include "game/board/PuzzleRBlock.h"
#include "platform/engine/GameObject.h"
#include "platform/scene/Resources.h"

namespace ringshot {

namespace {
constexpr std::array<int, 8> kPrices = {0, 10, 20, 30, 40, 60, 80, 100};
}

// Index 7 is the last in the table and costs 100; index 8 gives 100 + 20 * 1 = 120 and index 9
// gives 140. A negative index costs 0.
int BlockSetList::priceAt(int index) {
    if (index < 0) return 0;
    if (index < static_cast<int>(kPrices.size())) return kPrices[static_cast<std::size_t>(index)];
    return kPrices.back() + 20 * (index - static_cast<int>(kPrices.size()) + 1);
}

void BlockSetList::install() {
    if (BlockSet* existing = Resources::Load<BlockSet>(BlockPrefabInstance::kListResource)) {
        // An empty list, or one with a single dead template reference, counts as unusable and the
        // whole list is built again.
        bool alive = !existing->data.empty();
        for (const BlockSetItem& item : existing->data) alive = alive && item.m_BlockPrefab;
        if (alive) return;
    }
    GameObject* listTemplate = GameObject::CreateTemplate(std::string(BlockPrefabInstance::kListResource));
    auto* set = listTemplate->AddComponent<BlockSet>();
    int index = 0;
    for (const BlockSkin& skin : BlockSkinRegistry::standard().skins()) {
        BlockSetItem item;
        item.m_Name = skin.name;
        item.m_BlockPrefab = TitleSkin::findTemplate(skin.name);
        // The index advances even for a skin that is then left out for want of a template, so the
        // prices of the skins after it do not shift.
        item.m_CoinPrice = priceAt(index++);
        if (item.m_BlockPrefab) set->data.push_back(std::move(item));
    }
    Resources::addTemplate(std::string(BlockPrefabInstance::kListResource), listTemplate);
}

}  // namespace ringshot
