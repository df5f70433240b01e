#include "frontend/info/InfoScene.h"

#include "frontend/info/BackgroundColorTrigger.h"
#include "frontend/info/Information.h"
#include "frontend/info/LicenseLoader.h"
#include "frontend/info/LicenseText.h"
#include "frontend/menu/ControlPrompt.h"
#include "frontend/menu/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/render/Text.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

constexpr const char* kHowToPlay =
    "Shoot the piece in your hand into the turning ring.\n"
    "A full column clears for points and extra time;\n"
    "a piece that does not fit costs one life.\n"
    "To shoot, {Shoot}; to turn the piece, {Turn};\nto pause, {Pause}.\n"
    "Coin blocks pay coins: spend them on skins in the shop.";

constexpr float kCanvasScale = 0.002f;

}  // namespace

void InfoScene::build(SceneBuildContext&) {
    LicenseText::install();
    GameObject::Create("BackgroundColorTrigger")->AddComponent<BackgroundColorTrigger>();

    GameObject* screen = GameObject::Create("Information");
    screen->transform()->setLocalPosition(vec3(0.0f, -0.2f, 2.5f));
    Transform* root = screen->transform();
    auto* page = screen->AddComponent<Information>();
    MenuPieces::panel("Backing", root, vec2(1.0f, 1.1f), vec3(0.0f, 0.04f, 0.06f));
    MenuPieces::label("Heading", root, "RINGSHOT", MenuPieces::kHeadingLine, Color(1.0f, 0.93f, 0.7f, 1.0f),
                      vec3(0.0f, 1.0f, -0.01f));
    ControlPrompt::onto(*MenuPieces::label("HowToPlay", root, "", MenuPieces::kBodyLine * 0.5f, Color(1.0f),
                                           vec3(0.0f, 0.72f, -0.01f)),
                        kHowToPlay);

    GameObject* canvasObject = GameObject::Create("LicenseCanvas", root);
    canvasObject->transform()->setLocalPosition(vec3(0.0f, -0.12f, -0.01f));
    canvasObject->transform()->setLocalScale(vec3(kCanvasScale));
    canvasObject->AddComponent<Canvas>()->setRenderMode(Canvas::RenderMode::WorldSpace);
    auto* view = GameObject::Create("LicenseText", canvasObject->transform())->AddComponent<Text>();
    view->setSize(vec2(740.0f, 640.0f));
    view->setFontSize(28);
    view->setColor(Color(0.85f, 0.87f, 0.95f, 1.0f));
    view->setAlignment(TextAnchor::MiddleLeft);
    auto* loader = canvasObject->AddComponent<LicenseLoader>();
    loader->lisence = Resources::Load<TextAsset>(LicenseText::kResourceName);
    loader->View = view;

    Ref<Information> target(page);
    MenuPieces::button("BackButton", root, vec3(0.0f, -0.9f, -0.02f), "Back", [target] {
        if (Information* info = target.get()) info->ReturnToTitle();
    });
}

void InfoScene::registerIn(SceneRegistry& registry) {
    registry.add("InfoScene", build);
}

}  // namespace ringshot
