#include "frontend/settings/SettingsScene.h"

#include <cctype>
#include <string>

#include "frontend/settings/ComfortDataApply.h"
#include "frontend/settings/ComfortSettingsPanel.h"
#include "frontend/settings/SettingDataApply.h"
#include "frontend/settings/SettingTrackBar.h"
#include "frontend/settings/SettingTrackHandle.h"
#include "frontend/settings/SettingWindow.h"
#include "menu/ControlPrompt.h"
#include "menu/MenuPieces.h"
#include "menu/PanelTransition.h"
#include "menu/ScreenZoom.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

namespace {

constexpr float kHalfLength = 0.6f;
// The tracks sit in the middle, right of the captions' column, which starts a padding in from the edge.
constexpr float kTrackCentre = 0.0f;
constexpr float kPanelHalfWidth = 1.35f;
const Color kTrackColor{0.5f, 0.52f, 0.62f, 1.0f};

// A slider along the menu's x axis (the menu has identity rotation, so that is world x).
SettingTrackHandle* slider(const std::string& name, Transform* parent, const std::string& caption, float y,
                           const Color& handleColor) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform()->setLocalPosition(vec3(kTrackCentre, y, 0.0f));
    MenuPieces::label("Caption", root->transform(), caption, MenuPieces::kBodyLine, MenuStyle::kText,
                      vec3(-kTrackCentre - kPanelHalfWidth + MenuStyle::kPanelPadding * 1.5f, 0.0f, -0.01f),
                      TextAlignment::Left);

    GameObject* bar =
        MenuPieces::pointable("Bar", root->transform(), vec3(0.0f), vec3(kHalfLength + 0.05f, 0.07f, 0.03f));
    MenuPieces::plate("Track", bar->transform(), vec2(kHalfLength, 0.022f), 0.01f, kTrackColor, 0.022f,
                      0.006f, false);
    Transform* minEnd = GameObject::Create("Min", root->transform())->transform();
    minEnd->setLocalPosition(vec3(-kHalfLength, 0.0f, -0.02f));
    Transform* maxEnd = GameObject::Create("Max", root->transform())->transform();
    maxEnd->setLocalPosition(vec3(kHalfLength, 0.0f, -0.02f));

    GameObject* handleObject = GameObject::Create("Handle", root->transform());
    MenuPieces::plate("Knob", handleObject->transform(), vec2(0.04f, 0.075f), 0.03f, handleColor, 0.035f,
                      0.01f, false)
        ->transform()
        ->setLocalPosition(vec3(0.0f, 0.0f, -0.02f));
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
    MenuPieces::panel("Backing", root, vec2(kPanelHalfWidth, 1.18f), vec3(0.0f, -0.26f, 0.06f));
    // Eases in; closing saves and goes at once (the button's action) and leaves its image easing out.
    screen->AddComponent<PanelTransition>();
    auto* zoom = screen->AddComponent<ScreenZoom>();
    MenuPieces::label("Heading", root, "SETTINGS", MenuPieces::kHeadingLine, MenuStyle::kHeadingText,
                      vec3(0.0f, 0.66f, -0.01f));
    // A store that cannot save says so where the player looks after their progress, with what to do:
    // above the panel, where nothing else is.
    if (const std::string problem = PreferenceStore::current().saveProblem(); !problem.empty()) {
        std::string detail = problem;
        detail[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(detail[0])));
        MenuPieces::label("SaveWarning", root, "Progress is not being saved", MenuPieces::kBodyLine,
                          Color(1.0f, 0.45f, 0.35f, 1.0f), vec3(0.0f, 1.2f, -0.01f));
        MenuPieces::label("SaveWarningDetail", root, detail, MenuPieces::kCaptionLine,
                          Color(1.0f, 0.8f, 0.7f, 1.0f), vec3(0.0f, 1.05f, -0.01f));
    }
    auto* window = screen->AddComponent<SettingWindow>();
    window->MusicHandle = slider("MusicSlider", root, "Music", 0.44f, Color(0.45f, 0.75f, 1.0f, 1.0f));
    window->SFXHandle = slider("SFXSlider", root, "Effects", 0.24f, Color(1.0f, 0.6f, 0.35f, 1.0f));
    // How to move a slider with the controller in hand, under the two; long words are drawn smaller.
    TextMesh* sliderHint = MenuPieces::label("SliderHint", root, "", MenuPieces::kCaptionLine,
                                             MenuStyle::kCaptionText, vec3(0.0f, 0.01f, -0.01f));
    sliderHint->setMaxWidth(2.0f * (kPanelHalfWidth - 2.0f * MenuStyle::kPanelPadding));
    ControlPrompt::onto(*sliderHint, "{Slide^}\na bar to set its volume.");
    ComfortSettingsPanel* comfort = ComfortSettingsPanel::build(root, -0.28f);
    // Pressing the text size grows or shrinks the screen about that button, so the next press meets it.
    if (TextMesh* textSize =
            comfort->Labels[static_cast<std::size_t>(ComfortSettingsPanel::Option::TextSize)].get())
        zoom->pivot = root->InverseTransformPoint(textSize->transform()->position());

    Ref<SettingWindow> target(window);
    MenuPieces::button("CloseButton", root, vec3(0.0f, -1.26f, -0.02f), "Back", [target] {
        if (SettingWindow* settings = target.get()) settings->CloseSettingWindow();
    });
}

void SettingsScene::registerIn(SceneRegistry& registry) {
    registry.add("Settings", build);
}

}  // namespace ringshot
