#include "frontend/scenes/PlaceholderScenes.h"

#include <string>

#include "frontend/flow/GameSceneLoader.h"
#include "frontend/scenes/MenuContent.h"
#include "frontend/scenes/PlaceholderScreen.h"
#include "game/effects/CommonEffector.h"
#include "game/effects/EffectSounds.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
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
        root->transform()->setLocalPosition(vec3(0.0f, 1.4f, 2.5f));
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

GameObject* marker(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material) {
    return MenuContent::shape(name, parent, std::move(mesh), std::move(material), vec3(0.0f, 0.0f, 2.5f));
}

void mainCamera(SceneBuildContext&) {
    GameObject* trackingSpace = GameObject::Create("TrackingSpace");
    GameObject* head = GameObject::Create("MainCamera", trackingSpace->transform());
    head->setTag("MainCamera");
    head->transform()->setLocalPosition(vec3(0.0f, 1.6f, 0.0f));
    auto* camera = head->AddComponent<Camera>();
    camera->setBackgroundColor(Color(0.05f, 0.04f, 0.12f, 1.0f));
    head->AddComponent<AudioListener>();
    GameObject* left = GameObject::Create("LeftHandAnchor", trackingSpace->transform());
    GameObject* right = GameObject::Create("RightHandAnchor", trackingSpace->transform());

    render::MeshBuilder dot;
    dot.sphere(vec3(0.0f), 0.012f, 8, 12);
    MeshPtr cursorMesh = dot.build("Cursor");
    MaterialPtr cursorMaterial = MenuContent::material(MaterialKind::Additive, Color(0.55f, 0.9f, 1.0f, 1.0f), "Cursor");

    GameObject* pointer = GameObject::Create("HandSetOriginTracker");
    auto* tracker = pointer->AddComponent<HandSetOriginTracker>();
    tracker->LookTransform = head->transform();
    tracker->LHandTransform = left->transform();
    tracker->RHandTransform = right->transform();
    tracker->LookCursor = marker("LookCursor", pointer->transform(), cursorMesh, cursorMaterial);
    tracker->LHandCursor = marker("LHandCursor", pointer->transform(), cursorMesh, cursorMaterial);
    tracker->RHandCursor = marker("RHandCursor", pointer->transform(), cursorMesh, cursorMaterial);
    tracker->LHandTargetCursor = marker("LHandTargetCursor", left->transform(), cursorMesh, cursorMaterial);
    tracker->RHandTargetCursor = marker("RHandTargetCursor", right->transform(), cursorMesh, cursorMaterial);

    GameObject* sounds = GameObject::Create("CommonEffector");
    auto* effector = sounds->AddComponent<CommonEffector>();
    effector->mEffect = EffectSounds::commonEffector();
    if (AudioEngine* audio = AudioEngine::current()) effector->group = audio->mixer().findGroup("SFX");
}

}  // namespace

void registerPlaceholderScreens(SceneRegistry& registry) {
    registry.add("ResultScene", screen("Ranking", &GameSceneLoader::ReturnTitle));
    registry.add("Tutorial", screen("Tutorial", &GameSceneLoader::TutorialEnd));
    registry.add("Settings", screen("Settings", &GameSceneLoader::SettingClose));
    registry.add("InfoScene", screen("Information", &GameSceneLoader::InfoClose));
    registry.add("ShopScene", screen("Block Shop", &GameSceneLoader::ShopClose));
}

void registerPlaceholderGameScenes(SceneRegistry& registry) {
    registry.add("MainCamera", mainCamera);
    registry.add("GameStage", screen("Game", &GameSceneLoader::ExitGame));
}

}  // namespace ringshot
