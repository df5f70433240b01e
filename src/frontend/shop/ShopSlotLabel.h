#pragma once

#include <string>

#include "content/shop/BlockSetItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class BlockSetData;
class ButtonLook;
class GameObject;
class MenuButton;
class TextMesh;
class Transform;

// The card under one shop block: the skin's name, its six colours on its own shape, and what the
// player can do with it — its price beside a coin while it can be bought, the same dimmed (the menu's
// disabled look) while the coins are short, "Owned" once bought, "In use" for the selected skin. It
// follows the shop record every frame, so a purchase or a choice shows on every card at once.
class ShopSlotLabel : public Component {
public:
    enum class State { Price, ShortOfCoins, Owned, InUse };

    // Half the card's size, world units.
    static constexpr float kHalfWidth = 0.22f;
    static constexpr float kHalfHeight = 0.2f;

    // --- set by `create` ---
    BlockSetItem item;
    Ref<MenuButton> slot;  // the block the card belongs to; the card lights up while it is pointed
    Ref<TextMesh> NameLabel;
    Ref<TextMesh> StateLabel;
    Ref<GameObject> CoinIcon;

    // What the record makes of the item. The selected skin is "In use" even when the record does not
    // list it as bought (the fresh record's "Cube").
    static State stateFor(const BlockSetData& data, const BlockSetItem& item);
    // The state line's words: the price in decimal for the two price states.
    static std::string textFor(State state, int price);

    // A card for `item` under `parent` (a node of world scale), its middle at `localPosition`.
    static ShopSlotLabel* create(Transform* parent, const vec3& localPosition, const BlockSetItem& item,
                                 MenuButton* slot);

    State shown() const { return shown_; }
    // Shows the state the record gives now; texts and colours change only when it does.
    void Refresh(const BlockSetData& data);

    void Start() override;
    void Update() override;

private:
    void show(State state);
    State shown_ = State::Price;
    bool started_ = false;
};

}  // namespace ringshot
