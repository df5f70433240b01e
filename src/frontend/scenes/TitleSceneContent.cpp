#include "frontend/scenes/TitleSceneContent.h"

#include <cstdint>
#include <memory>
#include <string>

#include "content/audio/SoundLibrary.h"
#include "frontend/title/PuzzleRTitle.h"
#include "frontend/title/SaveNotice.h"
#include "frontend/title/TitleBlockMenu.h"
#include "frontend/title/TitleIdleMotion.h"
#include "frontend/title/TitleLogo.h"
#include "frontend/title/TitleRing.h"
#include "frontend/title/TitleWindSound.h"
#include "menu/ButtonLook.h"
#include "menu/MenuPieces.h"
#include "menu/PanelMesh.h"
#include "menu/TitleMenuButton.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/scene/SceneBuildContext.h"

namespace ringshot {

namespace {

constexpr float kMenuDistance = 2.5f;
// The logo's block pitch: the name is 38 blocks wide.
constexpr float kLogoPitch = 0.085f;
// The ring's own pattern; any number does, it only has to stay the same from run to run.
constexpr std::uint32_t kRingPattern = 0x52494E47u;
const Color kGlowColor{0.45f, 0.7f, 1.0f, 0.5f};

// Idle keeps the glow hidden; "Active" makes it breathe behind the grown button.
std::shared_ptr<const AnimatorController> buttonController() {
    static std::shared_ptr<const AnimatorController> shared = [] {
        auto idle = std::make_shared<AnimationClip>(AnimationClip::Wrap::Hold);
        idle->key(AnimationClip::Property::LocalScale, 0.0f, vec3(0.0f), "Glow");
        auto active = std::make_shared<AnimationClip>(AnimationClip::Wrap::Loop);
        active->key(AnimationClip::Property::LocalScale, 0.0f, vec3(1.02f, 1.1f, 1.0f), "Glow")
            .key(AnimationClip::Property::LocalScale, 0.6f, vec3(1.08f, 1.35f, 1.0f), "Glow")
            .key(AnimationClip::Property::LocalScale, 1.2f, vec3(1.02f, 1.1f, 1.0f), "Glow");
        auto controller = std::make_shared<AnimatorController>();
        controller->addBool("Active")
            .addState("Active", active, {AnimatorController::when("Active", 1.0f)})
            .addState("Idle", idle);
        return controller;
    }();
    return shared;
}

struct Entry {
    const char* name;
    const char* text;
    void (PuzzleRTitle::*operation)();
};

constexpr Entry kButtons[] = {
    {"GameButton", "Play", &PuzzleRTitle::EnterGame},
    {"RankingButton", "Ranking", &PuzzleRTitle::ShowRanking},
    {"TutorialButton", "Tutorial", &PuzzleRTitle::Tutorial},
    {"SettingButton", "Settings", &PuzzleRTitle::Setting},
    {"InfoButton", "Info", &PuzzleRTitle::Information},
    {"ShopButton", "Shop", &PuzzleRTitle::Shop},
};
// Under the two rows, in the middle.
constexpr Entry kModesButton{"ModesButton", "Modes", &PuzzleRTitle::Modes};

void titleButton(Transform* parent, const Entry& entry, const vec3& position, PuzzleRTitle* title) {
    GameObject* root = MenuPieces::pointable(entry.name, parent, position);
    GameObject* move = GameObject::Create("Move", root->transform());
    const vec3 half = MenuPieces::kButtonHalfExtents;
    MenuPieces::shape(
        "Glow", move->transform(), PanelMesh::halo(vec2(half), MenuStyle::kButtonRadius, 0.05f, kGlowColor),
        MenuPieces::material(MaterialKind::Additive, Color(1.0f), "ButtonGlow"), vec3(0, 0, 0.01f));
    auto* button = root->AddComponent<TitleMenuButton>();
    ButtonLook* look = MenuPieces::buttonPlate(root, move->transform(), half, button);
    look->labels.emplace_back(MenuPieces::label("Label", move->transform(), entry.text, MenuPieces::kBodyLine,
                                                MenuStyle::kText, vec3(0.0f, 0.0f, -half.z - 0.005f)));
    auto* animator = move->AddComponent<Animator>(buttonController());

    button->m_MoveTransform = move->transform();
    button->m_ActiveAnimator = animator;
    Ref<PuzzleRTitle> target(title);
    button->m_Action.add([target, operation = entry.operation] {
        if (PuzzleRTitle* screen = target.get()) (screen->*operation)();
    });
}

MeshPtr stand() {
    render::MeshBuilder builder;
    builder.setTransform(glm::mat4_cast(math::euler(-90.0f, 0.0f, 0.0f)));
    builder.ring(0.0f, 0.7f, 0.0f, 0.12f, 48);
    return builder.build("TitleStand");
}

}  // namespace

void buildTitleScene(SceneBuildContext& context) {
    GameObject* menu = GameObject::Create("TitleMenu");
    // Laid out from the floor: one eye height down from the head at the origin.
    menu->transform()->setLocalPosition(vec3(0.0f, -1.6f, kMenuDistance));
    auto* title = menu->AddComponent<PuzzleRTitle>();
    Ref<PuzzleRTitle> screen(title);
    Ref<Transform> menuNode(menu->transform());

    // The name in the game's own blocks, over the menu.
    TitleLogo::create(menu->transform(), vec3(0.0f, 2.12f, 0.0f), kLogoPitch);
    // One panel behind the buttons, with room for them to grow when pointed.
    MenuPieces::panel("ButtonPanel", menu->transform(), vec2(1.3f, 0.64f), vec3(0.0f, 1.0f, 0.06f));
    // Scene content that the title removes when it wakes.
    GameObject* exitMenu = GameObject::Create("ExitMenu", menu->transform());
    MenuPieces::label("Label", exitMenu->transform(), "Exit", MenuPieces::kBodyLine);
    title->ExitMenu = exitMenu;
    // Under the panel: what happened to the saved progress, when something did.
    SaveNotice::addTo(menu->transform(), vec3(0.0f, 0.28f, -0.01f), 2.6f);

    // A piece per row, so the background read spreads over frames.
    for (int row = 0; row < 2; ++row) {
        context.defer([screen, menuNode, row](SceneBuildContext&) {
            if (!screen || !menuNode) return;
            for (int column = 0; column < 3; ++column) {
                const Entry& entry = kButtons[row * 3 + column];
                titleButton(menuNode.get(), entry,
                            vec3(0.8f * static_cast<float>(column - 1), 1.4f - 0.4f * row, 0.0f),
                            screen.get());
            }
        });
    }

    context.defer([screen, menuNode](SceneBuildContext&) {
        if (screen && menuNode)
            titleButton(menuNode.get(), kModesButton, vec3(0.0f, 0.6f, 0.0f), screen.get());
    });

    context.defer([](SceneBuildContext&) {
        // The selected skin's sample stands right of the menu, turning slowly on its stand.
        GameObject* standRoot = GameObject::Create("BlockStand");
        standRoot->transform()->setLocalPosition(vec3(1.95f, -0.95f, 3.0f));
        standRoot->transform()->setLocalScale(vec3(0.34f));
        standRoot->AddComponent<TitleIdleMotion>()->turnSpeed = 20.0f;
        MenuPieces::shape(
            "Stand", standRoot->transform(), stand(),
            MenuPieces::material(MaterialKind::Lit, Color(0.3f, 0.3f, 0.45f, 1.0f), "TitleStand"),
            vec3(0.0f, -0.75f, 0.0f));
        GameObject* holder = GameObject::Create("TitleBlockMenu", standRoot->transform());
        holder->AddComponent<TitleBlockMenu>();

        // The ring turning behind everything, standing on the floor one eye height down.
        TitleRing::create(nullptr, -1.6f, kRingPattern);

        GameObject* ambience = GameObject::Create("Ambience");
        TitleWindSound::create(ambience->transform());
    });
}

}  // namespace ringshot
