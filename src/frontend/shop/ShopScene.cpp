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
#include "platform/engine/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

constexpr float kDistance = 2.5f;
constexpr float kBlockScale = 0.28f;
const Color kGold{1.0f, 0.84f, 0.35f, 1.0f};

// The price label floats just in front of its block, which always turns its +Z to the player.
ShopPriceTag* priceTagTemplate() {
    GameObject* root = GameObject::CreateTemplate("PriceTag");
    auto* tag = root->AddComponent<ShopPriceTag>();
    TextMesh* label =
        MenuPieces::label("PriceLabel", root->transform(), "0", 0.42f, kGold, vec3(0.0f, -0.1f, 0.62f));
    label->transform()->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    tag->PriceLabel = label;
    // Locked until bought: a lock over the price.
    MenuPieces::icon("Lock", root->transform(), MenuIcons::lock(), 0.3f, kGold, vec3(0.0f, 0.28f, 0.62f))
        ->transform()
        ->setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    return tag;
}

// A square frame around the selected block.
GameObject* marker() {
    render::MeshBuilder builder;
    const float outer = kBlockScale * 0.72f;
    const float bar = 0.018f;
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
    screen->transform()->setLocalPosition(vec3(0.0f, -0.2f, kDistance));
    Transform* root = screen->transform();
    // Room above the heading and below the way back: nothing on the panel comes near its edge.
    MenuPieces::panel("Backing", root, vec2(1.3f, 1.12f), vec3(0.0f, 0.0f, 0.3f));
    MenuPieces::label("Heading", root, "BLOCK SHOP", MenuPieces::kHeadingLine, MenuStyle::kHeadingText,
                      vec3(0.0f, 0.84f, 0.0f));
    MenuPieces::icon("CoinIcon", root, MenuIcons::coin(), MenuPieces::kBodyLine, kGold,
                     vec3(-0.22f, 0.6f, 0.0f));
    MenuPieces::label("CoinCaption", root, "Coins", MenuPieces::kBodyLine, kGold, vec3(-0.14f, 0.6f, 0.0f),
                      TextAlignment::Left);
    auto* coins = GameObject::Create("CoinView", root)->AddComponent<CoinView>();
    coins->CoinCountView = MenuPieces::label("CoinCount", root, "0", MenuPieces::kBodyLine * 1.3f,
                                             MenuStyle::kText, vec3(0.24f, 0.6f, 0.0f), TextAlignment::Left);
    MenuPieces::label("Hint", root, "Point to preview, press to buy or use", MenuPieces::kCaptionLine,
                      MenuStyle::kCaptionText, vec3(0.0f, -0.3f, 0.0f));

    GameObject* previewObject = GameObject::Create("BlockPreviewSample", root);
    previewObject->transform()->setLocalPosition(vec3(0.0f, -0.45f, 0.05f));
    previewObject->transform()->setLocalScale(vec3(0.16f));
    auto* preview = previewObject->AddComponent<BlockPreviewSample>();
    const std::string& selected = BlockPrefabInstance::ShopData().SelectedBlock();
    const BlockSetItem* selectedItem = BlockPrefabInstance::find(selected);
    preview->origin =
        selectedItem ? selectedItem->m_BlockPrefab : Ref<PuzzleRBlock>(TitleSkin::findTemplate("Cube"));

    GameObject* shopObject = GameObject::Create("BlockShop", root);
    shopObject->transform()->setLocalPosition(vec3(0.0f, 0.12f, 0.0f));
    shopObject->transform()->setLocalScale(vec3(kBlockScale));
    GameObject* check = marker();
    auto* shop = shopObject->AddComponent<BlockShop>();
    shop->TagOriginal = priceTagTemplate();
    shop->Check = check;
    shop->PreView = preview;
    GameObject::Create("BlockApply", root)->AddComponent<BlockApply>();

    Ref<BlockShop> target(shop);
    MenuPieces::button("CloseButton", root, vec3(0.0f, -0.84f, -0.02f), "Back", [target] {
        if (BlockShop* screenShop = target.get()) screenShop->CloseShop();
    });
}

void ShopScene::registerIn(SceneRegistry& registry) {
    registry.add("ShopScene", build);
}

}  // namespace ringshot
