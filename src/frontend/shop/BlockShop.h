#pragma once

#include "menu/ButtonMenu.h"
#include "menu/MenuButton.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class BlockPreviewSample;
class GameSceneLoader;
class GameObject;
class ShopPriceTag;
class Transform;

// The shop screen: one block per skin in rows of six, black with a price tag while locked, a card under
// each block with the skin's name, colours and state (ShopSlotLabel), a marker on the selected skin and
// a preview of the skin pointed at. Back closes the shop.
class BlockShop : public ButtonMenu {
public:
    static constexpr int kRowLength = 6;
    // Rows stand this many block pitches apart: the room under a block holds its card.
    static constexpr float kRowPitch = 2.0f;
    // The card's middle below its block's, in block pitches.
    static constexpr float kCardDrop = 0.96f;

    // --- set by the scene ---
    Ref<ShopPriceTag> TagOriginal;  // a template
    Ref<GameObject> Check;
    Ref<BlockPreviewSample> PreView;

    Ref<GameSceneLoader> Loader;  // taken when the shop wakes

    // Local position of the i-th skin's block: rows of six one unit apart, centred, kRowPitch units down
    // per row.
    static vec3 slotPosition(int index);

    // Back to the title; does nothing without the scene flow.
    void CloseShop();
    // Moves the marker onto the given block.
    void Select(Transform* pos);

    void Awake() override;
    void Start() override;
    // The shop is pointed at like every other menu, so it shows the pointer's cursor while enabled
    // (the title hides it when it closes, just before the shop opens).
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void onBack() override { CloseShop(); }
};

}  // namespace ringshot
