#include "frontend/scenes/PlaceholderScenes.h"

#include <string>

#include "frontend/flow/GameSceneLoader.h"
#include "frontend/info/InfoScene.h"
#include "frontend/scenes/MenuContent.h"
#include "frontend/scenes/PlaceholderScreen.h"
#include "frontend/settings/SettingsScene.h"
#include "frontend/shop/ShopScene.h"
#include "platform/engine/GameObject.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

using Operation = void (GameSceneLoader::*)();

// The flow operation that leaves the screen, looked up when it is used so the screen also runs alone.
std::function<void()> flow(Operation operation) {
    return [operation] {
        if (GameSceneLoader* loader = GameSceneLoader::instance()) (loader->*operation)();
    };
}

SceneBuilder screen(std::string heading, Operation leave) {
    return [heading = std::move(heading), leave](SceneBuildContext&) {
        GameObject* root = GameObject::Create("PlaceholderScreen");
        root->transform()->setLocalPosition(vec3(0.0f, -0.2f, 2.5f));
        auto* placeholder = root->AddComponent<PlaceholderScreen>();
        placeholder->back = flow(leave);
        MenuContent::shape("Panel", root->transform(), MenuContent::box(vec3(0.9f, 0.45f, 0.02f), "PlaceholderPanel"),
                           MenuContent::material(MaterialKind::Lit, Color(0.12f, 0.14f, 0.3f, 1.0f), "PlaceholderPanel"),
                           vec3(0.0f, 0.0f, 0.05f));
        MenuContent::label("Heading", root->transform(), heading, MenuContent::kHeadingLine, Color(1.0f),
                           vec3(0.0f, 0.2f, -0.01f));
        MenuContent::label("Note", root->transform(), "Coming soon", MenuContent::kBodyLine,
                           Color(0.8f, 0.8f, 0.9f, 1.0f), vec3(0.0f, 0.02f, -0.01f));
        Ref<PlaceholderScreen> target(placeholder);
        MenuContent::button("BackButton", root->transform(), vec3(0.0f, -0.25f, -0.03f), "Back", [target] {
            if (target) target->Back();
        });
    };
}

}  // namespace

void registerPlaceholderScreens(SceneRegistry& registry) {
    registry.add("Tutorial", screen("Tutorial", &GameSceneLoader::TutorialEnd));
    // The screens that have landed replace their stand-ins.
    SettingsScene::registerIn(registry);
    InfoScene::registerIn(registry);
    ShopScene::registerIn(registry);
}

}  // namespace ringshot
