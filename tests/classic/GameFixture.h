/*
 * Builds a playable classic game on top of the block ring and gives tests short ways to start it,
 * set missions, throw blocks and read the outcome. The state machine drives the game system, which
 * owns the links to timer, display, missions and music; a finished game hands its result to the
 * result screen, where a recording view stores it in shownResults. Objects are linked before the
 * first frame runs, and that frame brings up the title. A test normally calls startGame next,
 * because until then the board is empty and no mission is assigned.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ClassicFixture.h"
#include "classic/front/CanvasTextUI.h"
#include "classic/front/MenuWork.h"
#include "classic/front/PuzzleResult.h"
#include "classic/front/PuzzleResultController.h"
#include "classic/front/PuzzleTitleController.h"
#include "classic/front/PuzzleTitleMenu.h"
#include "classic/game/GameStateMachine.h"
#include "classic/game/PuzzleSystem.h"
#include "classic/mission/ItemSlot.h"
#include "classic/mission/MissionBase.h"
#include "classic/mission/PuzzleMission.h"
#include "classic/mission/PuzzleMissionManager.h"
#include "classic/mission/TextMissionView.h"
#include "classickit/PuzzleTimer.h"
#include "game/effects/BGMPlayer.h"
#include "menu/UISwitchGroup.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Text.h"
#include "results/PuzzleRanking.h"
#include "results/PuzzleResultView.h"
#include "support/TestWorld.h"

namespace ringshot::classic::test {

using STATE = GameStateMachine::GAME_STATE;

// Keeps every result it is asked to show.
struct RecordingResultView : PuzzleResultView {
    // Points at the fixture's list and is not owned. It must be set before a result is shown, as
    // UpdateView does not check it.
    std::vector<PuzzleResultData>* shown = nullptr;
    void UpdateView(const PuzzleResultData& data) override { shown->push_back(data); }
};

// The ring of ClassicWorld driven by a whole classic game: the game system with its timer, text
// display, two mission panels with reward slots and music, and the state machine with title, result
// and ranking screens that record what they are handed.
struct ClassicGame : ClassicWorld {
    // Panels and reward slots are created in pairs, so one index below this number addresses both.
    static constexpr int kPanels = 2;

    ClassicGame() {
        // The game saves its ranking through the installed store. Using the fixture's own one
        // gives each test an empty table and leaves the previous store untouched.
        previousPrefs = TestWorld::install(world, &prefs);
        driver->running = false;  // the state machine ticks the ring from here on

        GameObject* gameObject = GameObject::Create("PuzzleSystem");
        // Kept inactive while its components are added and linked, and switched on only after the
        // last link is set.
        gameObject->SetActive(false);
        game = gameObject->AddComponent<PuzzleSystem>();
        ring.wire(*game);
        timer = gameObject->AddComponent<PuzzleTimer>();
        ui = gameObject->AddComponent<CanvasTextUI>();
        // Each label gets a Text on a child object of its own, so the four can be read separately.
        for (Ref<Text>* label :
             {&ui->LeftTimeLabel, &ui->ComboTimeLabel, &ui->ComboCountLabel, &ui->ScoreLabel})
            *label = GameObject::Create("Label", gameObject->transform())->AddComponent<Text>();
        music = gameObject->AddComponent<BGMPlayer>();
        missions =
            GameObject::Create("Missions", gameObject->transform())->AddComponent<PuzzleMissionManager>();
        for (int i = 0; i < kPanels; ++i) {
            GameObject* panel = GameObject::Create("Panel", missions->transform());
            auto* view = panel->AddComponent<TextMissionView>();
            view->m_UIText = panel->AddComponent<Text>();
            // A panel is a pair: the mission keeps the progress and the view turns it into text.
            // Both sit on the same panel object.
            missions->MissionPanels.push_back({panel->AddComponent<PuzzleMission>(), view});
            GameObject* slotObject = GameObject::Create("Slot", missions->transform());
            slotObject->transform()->setPosition(slotPosition(i));
            auto* slot = slotObject->AddComponent<ItemSlot>();
            // Marks the slot as having a reward on offer: it is active while a game has its
            // missions and inactive after time over.
            slot->WildObject = GameObject::Create("Wild", slotObject->transform());
            missions->RewardItemSlots.emplace_back(slot);
        }
        game->GameUI = ui;
        game->GameTimer = timer;
        game->MissionManager = missions;
        game->bgmPlayer = music;
        gameObject->SetActive(true);

        GameObject* machineObject = GameObject::Create("GameStateMachine");
        gsm = machineObject->AddComponent<GameStateMachine>();
        gsm->PuzzleGame = game;

        GameObject* titleObject = GameObject::Create("Title");
        title = titleObject->AddComponent<PuzzleTitleMenu>();
        title->m_Controller = titleObject->AddComponent<PuzzleTitleController>();
        menuWork = titleObject->AddComponent<MenuWork>();
        menuWork->GSM = gsm;
        gsm->TitleMenu = title;

        GameObject* resultObject = GameObject::Create("Result");
        result = resultObject->AddComponent<PuzzleResult>();
        result->Controller = resultObject->AddComponent<PuzzleResultController>();
        auto* resultView = resultObject->AddComponent<RecordingResultView>();
        // Linked before the view is handed to the result screen, so the first result already has a
        // place to go.
        resultView->shown = &shownResults;
        result->View = resultView;
        result->uiGroup = resultObject->AddComponent<UISwitchGroup>();
        gsm->Result = result;

        GameObject* rankingObject = GameObject::Create("Ranking");
        ranking = rankingObject->AddComponent<PuzzleRanking>();
        ranking->uiGroup = rankingObject->AddComponent<UISwitchGroup>();
        gsm->Ranking = ranking;

        // Screens start hidden, as the scene has them; the opening shows the title.
        for (Component* screen : std::initializer_list<Component*>{title, result, ranking})
            screen->gameObject()->SetActive(false);
        // One frame lets the state machine open. It is what makes the title visible after all
        // three screens were hidden above.
        world.runFrame();
    }

    // Runs before the members are destroyed, so the old store is back in place before prefs goes
    // away. The world belongs to the base class and outlives both.
    ~ClassicGame() override { TestWorld::install(world, previousPrefs); }

    // Rows of the local table with this score.
    int rankedRows(int score) const {
        int n = 0;
        for (std::int32_t i = 0; i < ranking->m_RankingData.Datas.size(); ++i)
            if (ranking->m_RankingData.Datas[i].score == score) ++n;
        return n;
    }

    // Slot 0 is at x = -0.6 and slot 1 at x = 0.6, both at the same height and depth.
    static vec3 slotPosition(int i) { return vec3(-0.6f + 1.2f * static_cast<float>(i), 3.8f, 1.6f); }

    // Starts a game on a ring of these rows (as ClassicWorld::fill reads them) and lets it settle.
    void startGame(const std::vector<std::string>& rows) {
        // Colours are stored row by row, so on a ring of ten columns the block at (x, y) comes
        // from entry y * 10 + x. They must be in place before StartGame fills the ring, and they
        // stay set, so a later StartGame builds the same ring again.
        board->PreColors.clear();
        for (const std::string& row : rows)
            for (char letter : row) board->PreColors.push_back(colorOf(letter));
        gsm->StartGame();
        // Settling takes game time, so the timer has already run down a little when this returns.
        // Tests that need exact times set them afterwards.
        settle();
    }

    // Replaces a panel's mission with a known one, one letter for each colour. Mission and view
    // get the same object, so progress made in the game is what the view shows. The panel must be
    // below kPanels, as the index is not checked.
    void setMission(int panel, const std::string& colors, ITEMTYPE reward = ITEMTYPE::SMALLBOMB) {
        std::vector<COLORTYPE> list;
        for (char letter : colors) list.push_back(colorOf(letter));
        auto mission = std::make_shared<MissionBase>(list, reward);
        missions->MissionPanels[static_cast<std::size_t>(panel)].mission->RegistMission(mission);
        missions->MissionPanels[static_cast<std::size_t>(panel)].view->RegistMission(mission);
    }
    // Gives null when the panel has no mission, as after time over. The pointer is borrowed from
    // the panel and should not be kept across a new game.
    MissionBase* missionOf(int panel) const {
        return missions->MissionPanels[static_cast<std::size_t>(panel)].mission->m_NowMission.get();
    }
    std::string missionText(int panel) const {
        // The cast holds because the constructor puts a TextMissionView on each panel.
        auto* view = static_cast<TextMissionView*>(
            missions->MissionPanels[static_cast<std::size_t>(panel)].view.get());
        return view->m_UIText->text();
    }
    GameObject* wild(int slot) const {
        return missions->RewardItemSlots[static_cast<std::size_t>(slot)]->WildObject.get();
    }

    // Grabs the block at (gx, gy) and throws it at (tx, ty), then lets the throw land.
    void grabAndThrow(int gx, int gy, int tx, int ty) {
        // The first settle is needed because a block still on its way to the hand cannot be
        // thrown. The frame after the second aim lets the controller take in the new target before
        // the click.
        aimAt(gx, gy);
        click();
        settle();
        aimAt(tx, ty);
        world.runFrame();
        click();
        settle();
    }

    // Plain pointers to components that live on game objects in the world; the fixture does not
    // delete them.
    PuzzleSystem* game = nullptr;
    PuzzleTimer* timer = nullptr;
    CanvasTextUI* ui = nullptr;
    BGMPlayer* music = nullptr;
    PuzzleMissionManager* missions = nullptr;
    GameStateMachine* gsm = nullptr;
    PuzzleTitleMenu* title = nullptr;
    MenuWork* menuWork = nullptr;
    PuzzleResult* result = nullptr;
    PuzzleRanking* ranking = nullptr;
    std::vector<PuzzleResultData> shownResults;
    PreferenceStore prefs;
    PreferenceStore* previousPrefs = nullptr;
};

}  // namespace ringshot::classic::test
