#include <cmath>
#include <functional>
#include <string>

#include "content/skins/BlockPalette.h"
#include "game/board/BlockSkinTemplate.h"
#include "game/board/PresetHolder.h"
#include "game/board/PuzzleRBlock.h"
#include "game/display/DesktopDisplay.h"
#include "game/display/PuzzleGUI.h"
#include "game/display/TrackGaugeInGame.h"
#include "game/effects/BGMPlayer.h"
#include "game/effects/EffectSounds.h"
#include "game/loop/PuzzleR.h"
#include "game/pause/PauseMenuContent.h"
#include "game/pointer/Handedness.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneContent.h"
#include "game/scenes/StagePieces.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneBuildContext.h"

namespace ringshot {

namespace {

constexpr int kPresetSlots = 10;

AudioMixerGroup* mixerGroup(const char* name) {
    AudioEngine* audio = AudioEngine::current();
    return audio ? audio->mixer().findGroup(name) : nullptr;
}

TrackGaugeInGame* gauge(const std::string& name, Transform* canvas, const vec3& position,
                        const Color& color) {
    auto* view = StagePieces::gauge<TrackGaugeInGame>(name, canvas, position, color);
    view->minValue = 0.0f;
    view->maxValue = 1.0f;
    return view;
}

}  // namespace

void buildGameStage(SceneBuildContext& context) {
    buildGameStage(context, [](GameObject* board) { return board->AddComponent<PuzzleR>(); });
}

void buildGameStage(SceneBuildContext&, const std::function<PuzzleR*(GameObject*)>& addGame) {
    GameObject* boardObject = GameObject::Create("PuzzleR");
    const StagePieces::Board board = StagePieces::board(boardObject);
    auto* music = GameObject::Create("BGMPlayer")->AddComponent<BGMPlayer>();
    music->m_BGMLists = EffectSounds::music();
    music->group = mixerGroup("Music");
    GameObject* hand = StagePieces::handSet();

    // The queue of upcoming sets and the display share a level node that turns with the player's view.
    GameObject* holderObject = GameObject::Create("PresetHolder");
    auto* holder = holderObject->AddComponent<PresetHolder>();
    Transform* uiNode = GameObject::Create("UINode", holderObject->transform())->transform();
    holder->m_UINode = uiNode;
    // A window shows the queue much smaller than a headset does: there it is spread wider and drawn
    // larger, so that the coming pieces can be told apart.
    const float spread = Camera::flatScreen() ? 1.5f : 1.0f;
    for (int i = 0; i < kPresetSlots; ++i) {
        Transform* slot = GameObject::Create("Slot" + std::to_string(i), uiNode)->transform();
        // Next first, nearest the hand holding the remote (the right one unless the player chose the
        // left), the rest trailing off to the other side.
        slot->setLocalPosition(
            {Handedness::side(0.55f - 0.17f * static_cast<float>(i)) * spread, -0.95f, 2.1f});
        slot->setLocalScale(vec3(i == 0 ? 0.1f : 0.07f) * spread);
        holder->Holder.emplace_back(slot);
    }

    GameObject* canvasObject = StagePieces::display("GameDisplay", uiNode);
    auto* gui = canvasObject->AddComponent<PuzzleGUI>();
    gui->TimeGauge = gauge("TimeGauge", canvasObject->transform(), {0, 20, 0}, {0.35f, 0.85f, 1.0f, 1.0f});
    gui->ComboTimeGauge = gauge("HPGauge", canvasObject->transform(), {0, -16, 0}, {1.0f, 0.35f, 0.4f, 1.0f});
    GameObject* scoreObject = GameObject::Create("Score", uiNode);
    scoreObject->transform()->setLocalPosition({0.0f, -0.45f, 2.2f});
    auto* score = scoreObject->AddComponent<TextMesh>();
    score->setAnchor(TextAnchor::MiddleCenter);
    // A line of 0.11 units at 2.2: capitals over 14 pixels high in a 1280 x 720 window.
    score->setCharacterSize(0.056f);
    score->setFontSize(20);
    score->setText("0");
    gui->ScoreView = score;

    // The same values on the screen, for a player at a desktop window.
    DesktopDisplay* screen = DesktopDisplay::create("DesktopDisplay");
    screen->addNumber("SCORE", score);
    screen->addGauge("TIME", gui->TimeGauge, {0.35f, 0.85f, 1.0f, 1.0f}, [gui = Ref<PuzzleGUI>(gui)] {
        const TrackGaugeView* time = gui ? gui->TimeGauge.get() : nullptr;
        return time ? std::to_string(static_cast<int>(std::ceil(time->value() * gui->TotalTime())))
                    : std::string();
    });
    screen->addGauge("LIFE", gui->ComboTimeGauge, {1.0f, 0.35f, 0.4f, 1.0f});
    screen->standsInFor(canvasObject->GetComponent<Canvas>());
    screen->standsInFor(score);

    GameObject* pauseMenu = GameObject::Create("PauseMenu");
    pauseMenu->SetActive(false);
    screen->hideWhileShown(pauseMenu);

    // Aiming targets: invisible boxes that light up as the landing preview.
    MeshPtr cellMesh = StagePieces::aimCell();
    MaterialPtr normal = SceneContent::material(MaterialKind::Transparent, {1, 1, 1, 0.0f}, "AimNormal");
    MaterialPtr selected =
        SceneContent::material(MaterialKind::Additive, BlockPalette::current().highlight, "AimSelected");

    PuzzleR* game = addGame(boardObject);
    StagePieces::attach(*game, board, hand);
    game->m_ControllerMesh = cellMesh;
    game->m_ControllerNormalMaterial = normal;
    game->m_ControllerSelectedMaterial = selected;
    game->m_PauseMenu = pauseMenu;
    PauseMenuContent::build(pauseMenu, game);
    game->m_OriginBlockSample = BlockSkinTemplate::CreateDefault();
    game->m_PresetHolder = holder;
    game->m_GUI = gui;
    game->m_BGMPlayer = music;
}

}  // namespace ringshot
