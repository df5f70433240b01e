#include "frontend/shop/ShopScene.h"

#include "content/shop/BlockPrefabInstance.h"
#include "frontend/shop/BlockApply.h"
#include "frontend/shop/BlockPreviewSample.h"
#include "frontend/shop/BlockSetList.h"
#include "frontend/shop/BlockShop.h"
#include "frontend/shop/CoinView.h"
#include "frontend/shop/ShopPriceTag.h"
#include "frontend/title/TitleSkin.h"
#include "game/board/PuzzleRBlock.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "menu/MenuPieces.h"
#include "menu/ScreenZoom.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

constexpr float kDistance = 2.5f;
// One block pitch, world units: wide enough for a card's name and price under each block.
constexpr float kBlockScale = 0.5f;
// Where the first row's blocks stand on the panel.
constexpr float kFirstRowY = 0.58f;
const Color kGold{1.0f, 0.84f, 0.35f, 1.0f};

// The price label floats just in front of its block, which always turns its +Z to the player.
ShopPriceTag* priceTagTemplate() {
    GameObject* root = GameObject::CreateTemplate("PriceTag");
    auto* tag = root->AddComponent<ShopPriceTag>();
    TextMesh* label =
        MenuPieces::label("PriceLabel", root->transform(), "0", 0.3f, kGold, vec3(0.0f, -0.12f, 0.62f));
    label->transform()->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    tag->PriceLabel = label;
    // Locked until bought: a lock over the price.
    MenuPieces::icon("Lock", root->transform(), MenuIcons::lock(), 0.22f, kGold, vec3(0.0f, 0.2f, 0.62f))
        ->transform()
        ->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    return tag;
}

// A square frame around the selected block.
GameObject* marker() {
    render::MeshBuilder builder;
    // Just outside the block, clear of its neighbours.
    const float outer = kBlockScale * 0.52f;
    const float bar = 0.014f;
    builder.box(vec3(0.0f, outer, 0.0f), vec3(outer + bar, bar, bar));
    builder.box(vec3(0.0f, -outer, 0.0f), vec3(outer + bar, bar, bar));
    builder.box(vec3(outer, 0.0f, 0.0f), vec3(bar, outer, bar));
    builder.box(vec3(-outer, 0.0f, 0.0f), vec3(bar, outer, bar));
    GameObject* check = MenuPieces::shape("Check", nullptr, builder.build("ShopCheck"),
                                          MenuPieces::material(MaterialKind::Unlit, kGold, "ShopCheck"));
    // The skin in use: a tick on the frame's corner.
    MenuPieces::icon("Tick", check->transform(), MenuIcons::check(), 0.16f, kGold,
                     vec3(outer + 0.04f, outer + 0.04f, -0.05f));
    return check;
}

}  // namespace

void ShopScene::build(SceneBuildContext&) {
    BlockSetList::install();

    GameObject* screen = GameObject::Create("ShopScreen");
    // Everything stays above the floor, which lies one eye height (1.6) below the player's eyes.
    screen->transform()->setLocalPosition(vec3(0.0f, 0.08f, kDistance));
    Transform* root = screen->transform();
    screen->AddComponent<ScreenZoom>();
    // Two rows of blocks with their cards; the second row's free end holds the hint and the preview.
    // The panel stands 0.3 behind the rest, which therefore looks a little larger than it.
    MenuPieces::panel("Backing", root, vec2(1.74f, 1.55f), vec3(0.0f, -0.03f, 0.3f));
    // The heading and the coins share the top line, clear of the marker on a first-row block.
    MenuPieces::label("Heading", root, "BLOCK SHOP", MenuPieces::kHeadingLine, MenuStyle::kHeadingText,
                      vec3(-0.42f, 1.12f, 0.0f));
    MenuPieces::icon("CoinIcon", root, MenuIcons::coin(), MenuPieces::kBodyLine, kGold,
                     vec3(0.62f, 1.12f, 0.0f));
    MenuPieces::label("CoinCaption", root, "Coins", MenuPieces::kBodyLine, kGold, vec3(0.7f, 1.12f, 0.0f),
                      TextAlignment::Left);
    auto* coins = GameObject::Create("CoinView", root)->AddComponent<CoinView>();
    coins->CoinCountView = MenuPieces::label("CoinCount", root, "0", MenuPieces::kBodyLine * 1.3f,
                                             MenuStyle::kText, vec3(1.08f, 1.12f, 0.0f), TextAlignment::Left);
    const float secondRowY = kFirstRowY - BlockShop::kRowPitch * kBlockScale;
    MenuPieces::label("Hint", root, "Point at a skin to preview it,\npress it to buy or to use it",
                      MenuPieces::kCaptionLine, MenuStyle::kCaptionText, vec3(0.5f, secondRowY + 0.1f, 0.0f));

    GameObject* previewObject = GameObject::Create("BlockPreviewSample", root);
    previewObject->transform()->setLocalPosition(vec3(0.5f, secondRowY - 0.36f, 0.05f));
    previewObject->transform()->setLocalScale(vec3(0.2f));
    auto* preview = previewObject->AddComponent<BlockPreviewSample>();
    const std::string& selected = BlockPrefabInstance::ShopData().SelectedBlock();
    const BlockSetItem* selectedItem = BlockPrefabInstance::find(selected);
    preview->origin =
        selectedItem ? selectedItem->m_BlockPrefab : Ref<PuzzleRBlock>(TitleSkin::findTemplate("Cube"));

    GameObject* shopObject = GameObject::Create("BlockShop", root);
    shopObject->transform()->setLocalPosition(
        vec3(0.0f, kFirstRowY - BlockShop::slotPosition(0).y * kBlockScale, 0.0f));
    shopObject->transform()->setLocalScale(vec3(kBlockScale));
    GameObject* check = marker();
    auto* shop = shopObject->AddComponent<BlockShop>();
    shop->TagOriginal = priceTagTemplate();
    shop->Check = check;
    shop->PreView = preview;
    GameObject::Create("BlockApply", root)->AddComponent<BlockApply>();

    Ref<BlockShop> target(shop);
    MenuPieces::button("CloseButton", root, vec3(0.0f, -1.26f, -0.02f), "Back", [target] {
        if (BlockShop* screenShop = target.get()) screenShop->CloseShop();
    });
}

void ShopScene::registerIn(SceneRegistry& registry) {
    registry.add("ShopScene", build);
}

}  // namespace ringshot
