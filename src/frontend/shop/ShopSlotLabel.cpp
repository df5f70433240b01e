/*
 * Builds the card under a shop block and keeps it in step with the shop record. create assembles
 * the plate, labels, colour strip and coin once. After that Update hands the record to Refresh
 * each frame, which works out the state and calls show only when it differs from the one last
 * drawn. The plate's look is pulled rather than pushed: a callback given to ButtonLook reads the
 * shown state and the block's pointed flag.
 */
#include "frontend/shop/ShopSlotLabel.h"

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/shop/SkinColourStrip.h"
#include "menu/ButtonLook.h"
#include "menu/MenuButton.h"
#include "menu/MenuIcons.h"
#include "menu/MenuPanel.h"
#include "menu/MenuPieces.h"
#include "menu/MenuStyle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "storage/BlockSetData.h"

namespace ringshot {

namespace {

const Color kPriceColor{1.0f, 0.84f, 0.35f, 1.0f};
// The three lines of the card, from its middle.
constexpr float kNameY = 0.115f;
constexpr float kStripY = 0.0f;
constexpr float kStateY = -0.115f;
// In front of the card's face.
constexpr float kFront = -0.012f;
// The coin stands left of the price, the pair roughly centred.
constexpr float kCoinX = -0.1f;
constexpr float kPriceX = -0.04f;

}  // namespace

// The order of the tests matters: a selected skin is settled before the unlock list is read, and
// an owned one before its price is compared. Coins equal to the price are enough, so with a price
// of 100, a count of 100 gives Price and 99 gives ShortOfCoins.
ShopSlotLabel::State ShopSlotLabel::stateFor(const BlockSetData& data, const BlockSetItem& item) {
    if (data.SelectedBlock() == item.m_Name) return State::InUse;
    if (data.isUnlocked(item.m_Name)) return State::Owned;
    return data.Coin() >= item.m_CoinPrice ? State::Price : State::ShortOfCoins;
}

// Both price states leave the switch and share the return below it. The price is ignored for the
// other two.
std::string ShopSlotLabel::textFor(State state, int price) {
    switch (state) {
        case State::InUse:
            return "In use";
        case State::Owned:
            return "Owned";
        case State::Price:
        case State::ShortOfCoins:
            break;
    }
    return std::to_string(price);
}

// The card keeps its own copy of the item, and its state line stays empty until Start or Refresh
// first calls show.
ShopSlotLabel* ShopSlotLabel::create(Transform* parent, const vec3& localPosition, const BlockSetItem& item,
                                     MenuButton* slot) {
    GameObject* root = GameObject::Create("SlotLabel", parent);
    root->transform()->setLocalPosition(localPosition);
    auto* card = root->AddComponent<ShopSlotLabel>();
    card->item = item;
    card->slot = slot;

    // The card is a plate in the buttons' look, marked as such, so its text is held to it.
    auto* panel = root->AddComponent<MenuPanel>();
    panel->panelName = "SlotCard";
    panel->halfSize = vec2(kHalfWidth, kHalfHeight);
    panel->button = true;
    GameObject* plate =
        MenuPieces::plate("Card", root->transform(), vec2(kHalfWidth, kHalfHeight), 0.02f,
                          MenuStyle::kButtonFill, MenuStyle::kButtonRadius, MenuStyle::kButtonBorder, false);
    auto* look = root->AddComponent<ButtonLook>();
    look->plate = plate->GetComponent<MeshRenderer>()->sharedMaterialPtr();
    // The callback holds a Ref, not the bare pointer, so it can test for the card and fall back to
    // the normal look without it.
    Ref<ShopSlotLabel> self(card);
    look->state = [self] {
        if (!self) return ButtonLook::Visual::Normal;
        // Tested before the pointer, so a card the player cannot afford stays dimmed even while
        // its block is pointed at.
        if (self->shown() == State::ShortOfCoins) return ButtonLook::Visual::Disabled;
        const MenuButton* block = self->slot.get();
        return block && block->pointedNow ? ButtonLook::Visual::Pointed : ButtonLook::Visual::Normal;
    };

    card->NameLabel = MenuPieces::label("Name", root->transform(), item.m_Name, MenuStyle::kBodyLine,
                                        MenuStyle::kText, vec3(0.0f, kNameY, kFront));
    // Six blocks up to 0.058 across and 0.067 apart span at most 5 * 0.067 + 0.058 = 0.393, inside
    // the card's width of 0.44.
    SkinColourStrip::create(root->transform(), item.m_Name, vec3(0.0f, kStripY, kFront), 0.058f, 0.067f);
    card->StateLabel = MenuPieces::label("State", root->transform(), "", MenuStyle::kBodyLine, kPriceColor,
                                         vec3(0.0f, kStateY, kFront));
    card->CoinIcon = MenuPieces::icon("Coin", root->transform(), MenuIcons::coin(), 0.085f, kPriceColor,
                                      vec3(kCoinX, kStateY, kFront));
    // Only the two text lines are handed to the look; the coin is not, so show tints it itself.
    look->labels.emplace_back(card->NameLabel);
    look->labels.emplace_back(card->StateLabel);
    return card;
}

void ShopSlotLabel::Start() {
    started_ = true;
    // Shown without comparing, because shown_ begins as Price and says nothing yet about what is
    // drawn.
    show(stateFor(BlockPrefabInstance::ShopData(), item));
}

void ShopSlotLabel::Update() {
    Refresh(BlockPrefabInstance::ShopData());
}

void ShopSlotLabel::Refresh(const BlockSetData& data) {
    const State now = stateFor(data, item);
    // started_ covers a Refresh that comes before Start: a first state of Price would otherwise
    // equal the initial shown_ and leave the line empty.
    if (!started_ || now != shown_) {
        started_ = true;
        show(now);
    }
}

void ShopSlotLabel::show(State state) {
    shown_ = state;
    const bool price = state == State::Price || state == State::ShortOfCoins;
    if (TextMesh* text = StateLabel.get()) {
        text->setText(textFor(state, item.m_CoinPrice));
        // A price is anchored at its left edge, so more digits grow away from the coin; the words
        // have no coin beside them and sit centred.
        text->setAnchor(price ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter);
        text->setAlignment(price ? TextAlignment::Left : TextAlignment::Center);
        text->transform()->setLocalPosition(vec3(price ? kPriceX : 0.0f, kStateY, kFront));
        // Short of coins the price is drawn in the plain text colour, which the disabled look dims.
        const Color colour = state == State::Price          ? kPriceColor
                             : state == State::ShortOfCoins ? MenuStyle::kText
                             : state == State::InUse        ? MenuStyle::kHeadingText
                                                            : MenuStyle::kCaptionText;
        text->setColor(colour);
    }
    if (GameObject* coin = CoinIcon.get()) {
        coin->SetActive(price);
        if (auto* renderer = coin->GetComponent<MeshRenderer>())
            if (const MaterialPtr& material = renderer->sharedMaterialPtr()) {
                const Color tint = state == State::ShortOfCoins ? MenuStyle::kDisabledText : kPriceColor;
                material->setColor(tint);
                material->SetColor("_TintColor", tint);
            }
    }
}

}  // namespace ringshot
