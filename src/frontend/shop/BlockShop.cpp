/*
 * Fills the shop screen at start with one block per listed skin, each carrying its own item
 * component, collider and card. Pushes are handled by the items, which buy and select in the
 * shared record; the shop only hears OnSelected and moves the marker. Update casts the pointer
 * against the UI layer alone.
 */
#include "frontend/shop/BlockShop.h"

#include <algorithm>
#include <cmath>

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/flow/GameSceneLoader.h"
#include "frontend/shop/BlockPreviewSample.h"
#include "frontend/shop/BlockShopBlockItem.h"
#include "frontend/shop/ShopPriceTag.h"
#include "frontend/shop/ShopSlotLabel.h"
#include "game/board/PuzzleRBlock.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"

namespace ringshot {

// Index 0 lands at (-2.5, 1, 0), and index 7, column 1 of row 1, at (-1.5, -1, 0). The vertical
// centring is for two rows; a third would continue downwards at y -3.
vec3 BlockShop::slotPosition(int index) {
    const float column = static_cast<float>(index % kRowLength);
    const float row = static_cast<float>(index / kRowLength);
    return vec3(column - 2.5f, (0.5f - row) * kRowPitch, 0.0f);
}

void BlockShop::Awake() {
    Loader = GameSceneLoader::instance();
}

void BlockShop::Start() {
    using COLORTYPE = PuzzleRBlock::COLORTYPE;
    // Black and white are left out: black marks a locked skin, and white is the colour a block
    // takes when it is bought.
    constexpr COLORTYPE kUnlockedColors[] = {COLORTYPE::RED, COLORTYPE::GREEN, COLORTYPE::BLUE,
                                             COLORTYPE::YELLOW};
    BlockSetData& data = BlockPrefabInstance::ShopData();
    const std::string selected = data.SelectedBlock();
    Ref<BlockShop> self(this);
    const std::vector<BlockSetItem>& items = BlockPrefabInstance::Items();
    // The cards are drawn in world units: a node that undoes the shop's own scale holds them.
    const float pitch = std::max(std::abs(transform()->localScale().x), 1e-4f);
    GameObject* cards = GameObject::Create("SlotCards", transform());
    // With a shop scale of 0.5 this node gets scale 2, and the two cancel out. The lower bound on
    // pitch prevents a division by zero.
    cards->transform()->setLocalScale(vec3(1.0f / pitch));
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const BlockSetItem& item = items[static_cast<std::size_t>(i)];
        PuzzleRBlock* block = Instantiate(item.m_BlockPrefab.get(), transform());
        // A skin that yields no block is skipped but its index is spent, so its slot stays empty
        // and the later ones keep their places.
        if (!block) continue;
        block->transform()->setLocalScale(vec3(1.0f));
        block->transform()->setLocalPosition(slotPosition(i));
        if (data.isUnlocked(item.m_Name)) {
            block->ChangeColor(kUnlockedColors[Random::shared().Range(0, 4)]);
        } else {
            block->ChangeColor(COLORTYPE::BLACK);
            // The tag is a child of the block, which is where the item looks for it to remove it
            // after a purchase.
            if (ShopPriceTag* tag = Instantiate(TagOriginal.get(), block->transform())) {
                tag->transform()->setLocalPosition(vec3(0.0f));
                tag->transform()->setLocalScale(vec3(1.0f));
                tag->SetPrice(item.m_CoinPrice);
            }
        }
        GameObject* object = block->gameObject();
        // Update's mask covers only this layer, so a block needs both the layer and the collider
        // to be hit by the ray.
        object->setLayer(Layers::UI);
        object->AddComponent<BoxCollider>();
        auto* shopItem = object->AddComponent<BlockShopBlockItem>();
        shopItem->item = item;
        shopItem->label = item.m_Name;
        shopItem->preview = PreView;
        // The item raises this with its own transform; the Ref keeps a late raise from reaching a
        // shop that is gone.
        shopItem->OnSelected.add([self](Transform* pos) {
            if (BlockShop* shop = self.get()) shop->Select(pos);
        });
        // Slot positions are in block pitches, but the cards' node is in world units, hence the
        // factor. For slot 0 at pitch 0.5, (-2.5, 1 - 0.96) becomes (-1.25, 0.02).
        ShopSlotLabel::create(cards->transform(), (slotPosition(i) - vec3(0.0f, kCardDrop, 0.0f)) * pitch,
                              item, shopItem);
        // Marks the current skin directly, without raising OnSelected. The block has its final
        // position by now; if no listed skin matches, the marker is not moved.
        if (item.m_Name == selected) Select(block->transform());
    }
}

void BlockShop::OnEnable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(true);
}

void BlockShop::OnDisable() {
    if (HandSetOriginTracker* tracker = HandSetOriginTracker::instance()) tracker->setIsCursorShow(false);
}

void BlockShop::Update() {
    _inputUpdate(Layers::maskOf(Layers::UI));
}

void BlockShop::CloseShop() {
    if (GameSceneLoader* loader = Loader.get()) loader->ShopClose();
}

// Copies the world position, so the marker needs no common parent with the blocks and keeps its
// own scale.
void BlockShop::Select(Transform* pos) {
    if (GameObject* marker = Check.get(); marker && pos) marker->transform()->setPosition(pos->position());
}

}  // namespace ringshot
