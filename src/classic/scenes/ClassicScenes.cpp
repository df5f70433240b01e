#include "classic/scenes/ClassicScenes.h"

#include <cmath>
#include <string>

#include "classic/front/CanvasTextUI.h"
#include "classic/front/MenuWork.h"
#include "classic/front/ModeExit.h"
#include "classic/front/PuzzleResult.h"
#include "classic/front/PuzzleResultController.h"
#include "classic/front/PuzzleTitleController.h"
#include "classic/front/PuzzleTitleMenu.h"
#include "classic/front/RankingExitPlace.h"
#include "classic/game/GameStateMachine.h"
#include "classic/game/PuzzleSystem.h"
#include "classic/game/TutorialSystem.h"
#include "classic/mission/ItemSlot.h"
#include "classic/mission/PuzzleMission.h"
#include "classic/mission/PuzzleMissionManager.h"
#include "classic/mission/TextMissionView.h"
#include "classic/mission/WildObject.h"
#include "classic/scenes/ClassicSceneContent.h"
#include "classic/view/ClassicRing.h"
#include "classickit/PuzzleTimer.h"
#include "frontend/flow/LogoScene.h"
#include "frontend/flow/ModeSwitch.h"
#include "game/display/DesktopDisplay.h"
#include "game/effects/BGMPlayer.h"
#include "game/effects/EffectSounds.h"
#include "menu/ControlPrompt.h"
#include "menu/MenuButton.h"
#include "menu/MenuPieces.h"
#include "menu/PanelTransition.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/scene/SceneRegistry.h"
#include "results/KeyController.h"
#include "results/PuzzleRanking.h"
#include "results/PuzzleRankingController.h"
#include "results/PuzzleRankingRowTextMeshView.h"
#include "results/PuzzleRankingView.h"
#include "results/PuzzleResultTextView.h"
#include "results/ResultScene.h"

namespace ringshot::classic {

namespace {

using Content = ClassicSceneContent;

constexpr int kMissionPanels = 2;
// Menus stand where the empty ring leaves the view open; the in-game texts and the mission panels
// sit inside the ring, the reward slots above it, out of the way of the blocks.
constexpr vec3 kMenuCentre{0.0f, 1.5f, 2.6f};
constexpr vec3 kDisplayCentre{0.0f, 0.85f, 1.6f};
// The tutorial's help: 20 degrees below the eyes' level, 1.15 away (the ring's nearest blocks are some
// 1.7 away along that line), its words as large to the eye as the in-game texts.
constexpr float kHelpDistance = 1.15f;
constexpr float kHelpBelow = 0.349f;  // radians
const vec3 kHelpCentre =
    ClassicSceneContent::kEyes + kHelpDistance * vec3(0.0f, -std::sin(kHelpBelow), std::cos(kHelpBelow));
constexpr float kHelpLine = ClassicSceneContent::kBodyLine * 0.7f * 0.65f;
const vec2 kHelpHalf{0.72f, 0.14f};

vec3 slotPosition(int i) {
    return vec3(-0.7f + 1.4f * static_cast<float>(i), 3.8f, 1.6f);
}

void buildPlaceholder(Transform* slot) {
    GameObject* wild = GameObject::Create("WildObject", slot);
    wild->SetActive(false);
    auto* renderer = wild->AddComponent<MeshRenderer>();
    render::MeshBuilder builder;
    builder.box(vec3(0.0f), vec3(0.12f));
    renderer->setMesh(builder.build("WildObject"));
    auto look = std::make_shared<Material>(MaterialKind::Glass, "WildObject");
    look->setColor(Color(1.0f, 0.85f, 0.3f, 0.8f));
    renderer->setSharedMaterial(look);
    wild->AddComponent<WildObject>();
    slot->GetComponent<ItemSlot>()->WildObject = wild;
}

PuzzleMissionManager* buildMissions(Transform* parent) {
    auto* manager = GameObject::Create("PuzzleMissionManager", parent)->AddComponent<PuzzleMissionManager>();
    for (int i = 0; i < kMissionPanels; ++i) {
        GameObject* panel = GameObject::Create("MissionPanel" + std::to_string(i), manager->transform());
        panel->transform()->setPosition(slotPosition(i) - vec3(0.0f, 0.5f, 0.0f));
        auto* view = panel->AddComponent<TextMissionView>();
        view->m_Renderer = Content::label("MissionText", panel->transform(), "", Content::kHeadingLine);
        manager->MissionPanels.push_back({panel->AddComponent<PuzzleMission>(), view});

        GameObject* slotObject = GameObject::Create("ItemSlot" + std::to_string(i), manager->transform());
        slotObject->transform()->setPosition(slotPosition(i));
        manager->RewardItemSlots.emplace_back(slotObject->AddComponent<ItemSlot>());
        buildPlaceholder(slotObject->transform());
    }
    return manager;
}

CanvasTextUI* buildDisplay(GameObject* owner) {
    auto* ui = owner->AddComponent<CanvasTextUI>();
    GameObject* display = GameObject::Create("GameDisplay", owner->transform());
    display->transform()->setPosition(kDisplayCentre);
    ui->Display = display;
    const Color time(0.55f, 0.9f, 1.0f, 1.0f);
    const Color combo(1.0f, 0.8f, 0.35f, 1.0f);
    ui->LeftTimeLabel =
        Content::canvasText("LeftTime", display->transform(), vec3(-0.35f, 0.08f, 0.0f), 28, time);
    ui->ComboTimeLabel =
        Content::canvasText("ComboTime", display->transform(), vec3(-0.35f, -0.08f, 0.0f), 20, combo);
    ui->ComboCountLabel =
        Content::canvasText("ComboCount", display->transform(), vec3(0.35f, -0.08f, 0.0f), 20, combo);
    ui->ScoreLabel =
        Content::canvasText("Score", display->transform(), vec3(0.35f, 0.08f, 0.0f), 28, Color(1.0f));
    // The same on the screen, for a player at a desktop window.
    DesktopDisplay* screen = DesktopDisplay::create("DesktopDisplay", owner->transform());
    screen->addNumber("TIME", ui->LeftTimeLabel.get());
    screen->addNumber("SCORE", ui->ScoreLabel.get());
    screen->addNumber("COMBO", ui->ComboCountLabel.get(), false);
    screen->addNumber("COMBO TIME", ui->ComboTimeLabel.get(), false);
    for (Text* text :
         {ui->LeftTimeLabel.get(), ui->ComboTimeLabel.get(), ui->ComboCountLabel.get(), ui->ScoreLabel.get()})
        screen->standsInFor(text);
    return ui;
}

PuzzleSystem* buildGame(const ClassicRing& ring) {
    GameObject* owner = GameObject::Create("PuzzleSystem");
    auto* game = owner->AddComponent<PuzzleSystem>();
    ring.wire(*game);
    game->GameTimer = owner->AddComponent<PuzzleTimer>();
    game->GameUI = buildDisplay(owner);
    auto* music = owner->AddComponent<BGMPlayer>();
    music->m_BGMLists = EffectSounds::music();
    if (AudioEngine* audio = AudioEngine::current()) music->group = audio->mixer().findGroup("Music");
    game->bgmPlayer = music;
    game->MissionManager = buildMissions(owner->transform());
    return game;
}

GameObject* screenRoot(const char* name) {
    GameObject* root = GameObject::Create(name);
    root->transform()->setPosition(kMenuCentre);
    root->SetActive(false);  // the state machine shows each screen in its own state
    return root;
}

void buildTitle(GameStateMachine* gsm) {
    GameObject* root = screenRoot("Title");
    const vec2 half(1.58f, 1.02f);
    MenuPieces::panel("Backing", root->transform(), half, vec3(0.0f, -0.1f, 0.06f));
    // At the largest text size the words are drawn smaller rather than past the panel's sides.
    const float room = (half.x - MenuStyle::kPanelPadding * 2.0f) * 2.0f;
    Content::label("Heading", root->transform(), "RINGSHOT CLASSIC", Content::kHeadingLine,
                   vec3(0.0f, 0.68f, 0.0f), MenuStyle::kHeadingText)
        ->setMaxWidth(room);
    TextMesh* help =
        Content::label("Help", root->transform(), "", Content::kBodyLine, vec3(0.0f, 0.25f, 0.0f));
    help->setMaxWidth(room);
    ControlPrompt::onto(
        *help,
        "Look at a block and {Grab} to grab it.\n{Grab^} again to throw it at a block of the same colour.\n"
        "{MenuBack^} to pause a game.");
    Ref<GameStateMachine> machine(gsm);
    Content::button("StartButton", root->transform(), vec3(0.0f, -0.15f, 0.0f), "START", [machine] {
        if (machine) machine->StartGame();
    });
    Content::button("RankingButton", root->transform(), vec3(0.0f, -0.5f, 0.0f), "RANKING", [machine] {
        if (machine) machine->MoveToRanking();
    });
    Content::button("ExitButton", root->transform(), vec3(0.0f, -0.85f, 0.0f), "MAIN TITLE", [machine] {
        if (machine) machine->ExitToMainTitle();
    });
    auto* title = root->AddComponent<PuzzleTitleMenu>();
    title->m_Controller = root->AddComponent<PuzzleTitleController>();
    root->AddComponent<MenuWork>()->GSM = gsm;
    gsm->TitleMenu = title;
}

void buildResult(GameStateMachine* gsm) {
    GameObject* root = screenRoot("Result");
    MenuPieces::panel("Backing", root->transform(), vec2(1.0f, 0.7f), vec3(0.0f, 0.1f, 0.06f));
    Content::label("Heading", root->transform(), "RESULT", Content::kHeadingLine, vec3(0.0f, 0.6f, 0.0f),
                   MenuStyle::kHeadingText);
    auto* view = root->AddComponent<PuzzleResultTextView>();
    view->Score =
        Content::label("Score", root->transform(), "0", Content::kHeadingLine, vec3(0.0f, 0.3f, 0.0f));
    view->PlayTime =
        Content::label("PlayTime", root->transform(), "0'0\"0", Content::kBodyLine, vec3(0.0f, 0.05f, 0.0f));
    Ref<GameStateMachine> machine(gsm);
    Content::button("NextButton", root->transform(), vec3(-0.45f, -0.35f, 0.0f), "NEXT", [machine] {
        if (machine) machine->MoveToTitle();
    });
    Content::button("RetryButton", root->transform(), vec3(0.45f, -0.35f, 0.0f), "RETRY", [machine] {
        if (machine) machine->RetryGame();
    });
    auto* result = root->AddComponent<PuzzleResult>();
    result->Controller = root->AddComponent<PuzzleResultController>();
    result->View = view;
    gsm->Result = result;
}

void buildPause(GameStateMachine* gsm) {
    GameObject* root = screenRoot("Pause");
    MenuPieces::panel("Backing", root->transform(), vec2(0.6f, 0.55f), vec3(0.0f, 0.1f, 0.06f));
    // Eases in as the game pauses; on resume the game goes on at once and the panel's image eases out.
    root->AddComponent<PanelTransition>();
    Content::label("Heading", root->transform(), "PAUSED", Content::kHeadingLine, vec3(0.0f, 0.45f, 0.0f),
                   MenuStyle::kHeadingText);
    Ref<GameStateMachine> machine(gsm);
    Content::button("ResumeButton", root->transform(), vec3(0.0f, 0.1f, 0.0f), "RESUME", [machine] {
        if (machine) machine->ResumeGame();
    });
    Content::button("PauseExitButton", root->transform(), vec3(0.0f, -0.25f, 0.0f), "MAIN TITLE", [machine] {
        if (machine) machine->ExitToMainTitle();
    });
    auto* menu = root->AddComponent<PuzzleTitleMenu>();
    menu->m_Controller = root->AddComponent<PuzzleTitleController>();
    gsm->PauseMenu = menu;
}

// The ranking stands higher and farther than the other menus, so that the name keyboard fits under
// it, nearer and facing the eyes, with the whole table still in view; the table's text keeps its
// readable size at that distance. The Title button stands under the table, and beside the keyboard
// while a name is typed, where neither covers the other.
constexpr vec3 kRankingCentre{0.0f, 2.13f, 3.0f};
constexpr float kRankingRowPitch = 0.13f;
constexpr float kKeyboardDistance = 2.2f;
constexpr float kKeyboardBelowEyes = 17.0f;  // degrees
constexpr float kTitleRightOfEyes = 33.0f;   // degrees

void buildRanking(GameStateMachine* gsm) {
    GameObject* root = screenRoot("Ranking");
    root->transform()->setPosition(kRankingCentre);
    MenuPieces::panel("Backing", root->transform(), vec2(kRankingHalfWidth, 0.88f), vec3(0.0f, 0.16f, 0.06f));
    // At the larger text sizes the heading keeps out of the first row.
    Content::label("Heading", root->transform(), "RANKING", Content::kHeadingLine, vec3(0.0f, 0.83f, 0.0f),
                   MenuStyle::kHeadingText)
        ->setMaxHeight(0.28f);
    auto* view = GameObject::Create("RankingView", root->transform())->AddComponent<PuzzleRankingView>();
    for (int i = 0; i < 10; ++i) {
        GameObject* rowObject = GameObject::Create("Row" + std::to_string(i), view->transform());
        rowObject->transform()->setLocalPosition(
            vec3(0.0f, 0.6f - kRankingRowPitch * static_cast<float>(i), 0.0f));
        view->Rows.emplace_back(
            buildRankingRow(rowObject->transform(), Content::kBodyLine, kRankingRowPitch));
    }
    // The main result screen's keyboard, face on to the eyes below the table.
    const float below = glm::radians(kKeyboardBelowEyes);
    const vec3 keyboardAt =
        Content::kEyes + kKeyboardDistance * vec3(0.0f, -std::sin(below), std::cos(below));
    KeyController* keyboard = buildNameKeyboard(root->transform());
    keyboard->transform()->setPosition(keyboardAt);
    keyboard->transform()->setLocalEulerAngles(vec3(kKeyboardBelowEyes, 0.0f, 0.0f));
    keyboard->gameObject()->SetActive(false);
    Ref<GameStateMachine> machine(gsm);
    MenuButton* title = Content::button("TitleButton", root->transform(), vec3(0.0f), "TITLE", [machine] {
        if (machine) machine->MoveToTitle();
    });
    const float depth = kRankingCentre.z - Content::kEyes.z;
    auto* place = keyboard->gameObject()->AddComponent<RankingExitPlace>();
    place->Button = title->transform();
    place->underTable = kRankingCentre + vec3(0.0f, -0.98f, 0.0f);
    place->besideKeyboard = vec3(depth * std::tan(glm::radians(kTitleRightOfEyes)),
                                 Content::kEyes.y - depth * std::tan(below), kRankingCentre.z);
    title->transform()->setPosition(place->underTable);
    auto* ranking = root->AddComponent<PuzzleRanking>();
    ranking->keyCon = keyboard;
    ranking->View = view;
    ranking->Controller = root->AddComponent<PuzzleRankingController>();
    gsm->Ranking = ranking;
}

}  // namespace

void buildClassicLogoScene(SceneBuildContext&) {
    Content::headCamera();
    GameObject* logo = GameObject::Create("Logo");
    logo->transform()->setPosition(vec3(0.0f, 1.6f, 2.5f));
    Content::label("Title", logo->transform(), "RINGSHOT", Content::kHeadingLine * 1.5f,
                   vec3(0.0f, 0.15f, 0.0f), Color(1.0f, 0.93f, 0.7f, 1.0f));
    Content::label("Mode", logo->transform(), "CLASSIC", Content::kHeadingLine, vec3(0.0f, -0.25f, 0.0f));
    logo->AddComponent<LogoScene>();
}

void buildClassicTutorialScene(SceneBuildContext&) {
    Content::headCamera();
    ClassicRing ring = ClassicRing::build();
    // The help stands low in the view on a panel of its own, nearer than the ring: the ring's blocks
    // turn behind it (they came in front of the words when both stood at the ring's depth), and white
    // words straight over a bright block could not be read.
    GameObject* help = GameObject::Create("TutorialHelp");
    help->transform()->setPosition(kHelpCentre);
    MenuPieces::panel("HelpBacking", help->transform(), kHelpHalf, vec3(0.0f, 0.0f, 0.02f));
    TextMesh* words = Content::label("Help", help->transform(), "", kHelpLine);
    words->setMaxWidth((kHelpHalf.x - MenuStyle::kPanelPadding) * 2.0f);
    // The way out is named too: the exit button stands below the view until the player looks down.
    ControlPrompt::onto(*words,
                        "Look at a block and {Grab} to grab it,\nthen {Grab} again to throw it at a block of "
                        "the same colour.\n{MenuBack^} to go back to the main title.");
    auto* tutorial = GameObject::Create("TutorialSystem")->AddComponent<TutorialSystem>();
    ring.wire(*tutorial);
    // Low in front, under the ring's bottom row: the way back to the main title.
    GameObject* exitRoot = GameObject::Create("TutorialExit");
    exitRoot->transform()->setPosition(vec3(0.0f, 0.55f, 1.4f));
    Content::button("TutorialExitButton", exitRoot->transform(), vec3(0.0f), "MAIN TITLE",
                    [] { ModeSwitch::returnToMainFlow(); });
    auto* exitMenu = exitRoot->AddComponent<PuzzleTitleMenu>();
    exitMenu->m_Controller = exitRoot->AddComponent<PuzzleTitleController>();
    exitRoot->AddComponent<ModeExit>()->Menu = exitMenu;
}

void buildClassicGameScene(SceneBuildContext&) {
    Content::headCamera();
    ClassicRing ring = ClassicRing::build();
    PuzzleSystem* game = buildGame(ring);
    // The state machine ticks before the screens it drives, so a button that changes the screen
    // hides the title before the title's own release-to-start shortcut could act on the same release.
    auto* gsm = GameObject::Create("GameStateMachine")->AddComponent<GameStateMachine>();
    gsm->PuzzleGame = game;
    buildTitle(gsm);
    buildResult(gsm);
    buildPause(gsm);
    buildRanking(gsm);
}

void registerClassicScenes(SceneRegistry& registry) {
    registry.add(std::string(kClassicLogoScene), buildClassicLogoScene);
    registry.add(std::string(kClassicTutorialScene), buildClassicTutorialScene);
    registry.add(std::string(kClassicTutorialAlias), buildClassicTutorialScene);
    registry.add(std::string(kClassicPuzzleScene), buildClassicGameScene);
    registry.add(std::string(kClassicBlockScene), buildClassicGameScene);
}

bool opensByName(const SceneRegistry& registry, std::string_view scene) {
    return scene != kClassicTutorialScene && registry.contains(std::string(scene));
}

std::string namesThatOpen(const SceneRegistry& registry) {
    std::string names;
    for (const std::string& name : registry.names()) {
        if (!opensByName(registry, name)) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

}  // namespace ringshot::classic
