#include "frontend/settings/SettingsScene.h"

#include <cctype>
#include <string>

#include "frontend/settings/ComfortDataApply.h"
#include "frontend/settings/ComfortSettingsPanel.h"
#include "frontend/settings/SettingDataApply.h"
#include "frontend/settings/SettingTrackBar.h"
#include "frontend/settings/SettingTrackHandle.h"
#include "frontend/settings/SettingWindow.h"
#include "frontend/menu/MenuPieces.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

constexpr float kHalfLength = 0.6f;
const Color kTrackColor{0.08f, 0.09f, 0.2f, 1.0f};

// A slider along the menu's x axis (the menu has identity rotation, so that is world x).
SettingTrackHandle* slider(const std::string& name, Transform* parent, const std::string& caption, float y,
                           const Color& handleColor) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform()->setLocalPosition(vec3(0.0f, y, 0.0f));
    MenuPieces::label("Caption", root->transform(), caption, MenuPieces::kBodyLine, Color(1.0f),
                      vec3(-kHalfLength - 0.3f, 0.0f, -0.01f));

    GameObject* bar =
        MenuPieces::pointable("Bar", root->transform(), vec3(0.0f), vec3(kHalfLength + 0.05f, 0.07f, 0.03f));
    MenuPieces::shape("Track", bar->transform(),
                      MenuPieces::box(vec3(kHalfLength, 0.02f, 0.01f), "SliderTrack"),
                      MenuPieces::material(MaterialKind::Lit, kTrackColor, "SliderTrack"));
    Transform* minEnd = GameObject::Create("Min", root->transform())->transform();
    minEnd->setLocalPosition(vec3(-kHalfLength, 0.0f, -0.02f));
    Transform* maxEnd = GameObject::Create("Max", root->transform())->transform();
    maxEnd->setLocalPosition(vec3(kHalfLength, 0.0f, -0.02f));

    GameObject* handleObject = MenuPieces::shape(
        "Handle", root->transform(), MenuPieces::box(vec3(0.035f, 0.07f, 0.02f), "SliderHandle"),
        MenuPieces::material(MaterialKind::Lit, handleColor, name + "Handle"));
    auto* handle = handleObject->AddComponent<SettingTrackHandle>();
    handle->MinTransform = minEnd;
    handle->MaxTransform = maxEnd;
    bar->AddComponent<SettingTrackBar>()->Handle = handle;
    return handle;
}

}  // namespace

void SettingsScene::build(SceneBuildContext&) {
    GameObject::Create("SettingDataApply")->AddComponent<SettingDataApply>();
    GameObject::Create("ComfortDataApply")->AddComponent<ComfortDataApply>();

    // Taller than the two sliders need: the comfort choices sit below them, the way back at the bottom.
    GameObject* screen = GameObject::Create("SettingWindow");
    screen->transform()->setLocalPosition(vec3(0.0f, 0.15f, 2.5f));
    Transform* root = screen->transform();
    MenuPieces::panel("Backing", root, vec2(1.1f, 0.92f), vec3(0.0f, -0.3f, 0.06f));
    MenuPieces::label("Heading", root, "SETTINGS", MenuPieces::kHeadingLine, Color(1.0f, 0.93f, 0.7f, 1.0f),
                      vec3(0.0f, 0.45f, -0.01f));
    // A store that cannot save says so where the player looks after their progress, with what to do:
    // above the panel, where nothing else is.
    if (const std::string problem = PreferenceStore::current().saveProblem(); !problem.empty()) {
        std::string detail = problem;
        detail[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(detail[0])));
        MenuPieces::label("SaveWarning", root, "Progress is not being saved", MenuPieces::kBodyLine,
                          Color(1.0f, 0.45f, 0.35f, 1.0f), vec3(0.0f, 0.8f, -0.01f));
        MenuPieces::label("SaveWarningDetail", root, detail, MenuPieces::kBodyLine * 0.55f, Color(1.0f, 0.8f, 0.7f, 1.0f),
                          vec3(0.0f, 0.70f, -0.01f));
    }
    auto* window = screen->AddComponent<SettingWindow>();
    window->MusicHandle = slider("MusicSlider", root, "Music", 0.22f, Color(0.45f, 0.75f, 1.0f, 1.0f));
    window->SFXHandle = slider("SFXSlider", root, "Effects", 0.02f, Color(1.0f, 0.6f, 0.35f, 1.0f));
    ComfortSettingsPanel::build(root, -0.24f);

    Ref<SettingWindow> target(window);
    MenuPieces::button("CloseButton", root, vec3(0.0f, -1.06f, -0.02f), "Back", [target] {
        if (SettingWindow* settings = target.get()) settings->CloseSettingWindow();
    });
}

void SettingsScene::registerIn(SceneRegistry& registry) {
    registry.add("Settings", build);
}

}  // namespace ringshot
