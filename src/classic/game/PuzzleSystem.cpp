#include "classic/game/PuzzleSystem.h"

#include <string>

#include "classic/board/PuzzleController.h"
#include "classic/mission/PuzzleMissionManager.h"
#include "classic/view/PuzzleView.h"
#include "classickit/PuzzleTimer.h"
#include "game/display/PuzzleUI.h"
#include "game/effects/BGMPlayer.h"
#include "platform/engine/Debug.h"

namespace ringshot::classic {

PuzzleSystem::PuzzleSystem() = default;
// A copy is a new game system: it shares the scene references but no subscribers or running game.
PuzzleSystem::PuzzleSystem(const PuzzleSystem& other)
    : PuzzleSystemBase(other),
      GameUI(other.GameUI),
      GameTimer(other.GameTimer),
      MissionManager(other.MissionManager),
      bgmPlayer(other.bgmPlayer),
      _comboCount(other._comboCount),
      _score(other._score) {}
PuzzleSystem::~PuzzleSystem() = default;

void PuzzleSystem::setComboCount(int value) {
    _comboCount = value;
    if (GameUI) GameUI->SetComboCount(value);
}

void PuzzleSystem::setScore(int value) {
    _score = value;
    if (GameUI) GameUI->SetScore(value);
}

void PuzzleSystem::AwakeWork() {
    if (MissionManager) {
        MissionManager->RegistView(GameView.get());
        MissionManager->RegistSystem(this);
    }
    if (GameTimer) {
        Ref<PuzzleSystem> self(this);
        GameTimer->onTimeOver.add([self] {
            if (self) self->EndGame();
        });
        GameTimer->onComboEnd.add([self] {
            if (self) self->ComboEnd();
        });
    }
}

void PuzzleSystem::StartGame() {
    // A game started while the last one is still waiting to report would otherwise get that report,
    // and with it the result screen, in the middle of play.
    if (!_resultWork.isDone()) StopCoroutine(_resultWork);
    _resultWork = {};

    // Restarting over a running game: filling a full ring would put a second block into every cell.
    if (!GameBoard->blocks().empty()) {
        GameBoard->DestroyAllBlocks();
        MissionManager->RemoveMissions();
    }

    _stats = Stats{};
    setScore(0);
    setComboCount(0);
    GameBoard->MakeBlocks();
    GameTimer->StartTimer();
    GameUI->setTotalTime(GameTimer->PLAYTIME);
    GameUI->setTotalComboTime(GameTimer->MAXCOMBOTIME());
    bgmPlayer->StartMusic();
    GameUI->SetVisible(true);
    Work();
}

void PuzzleSystem::GameUpdate() {
    GameBoard->UpdateBoard();
    GameController->UpdateController();
    MissionManager->UpdateMissions();
    GameTimer->UpdateTimer();
    GameUI->SetComboTimer(GameTimer->m_ComboTimer);
    GameUI->SetLeftTime(GameTimer->m_Timer);
}

void PuzzleSystem::Action(COLORTYPE color, int count) {
    setComboCount(ComboCount() + 1);
    const int combo = ComboCount();
    ++_stats.explosions;
    if (combo > _stats.bestCombo) _stats.bestCombo = combo;
    GameTimer->Action(combo);
    GameUI->setTotalComboTime(GameTimer->MAXCOMBOTIME());
    setScore(Score() + 100 * count + 10 * combo);
    MissionManager->ActionEvent(color);
    Debug::Log("type " + std::string(PuzzleBoard::ColorName(color)) + ", count " + std::to_string(count) +
               " explosion");
}

void PuzzleSystem::Work() {
    MissionManager->WorkEvent();
}

void PuzzleSystem::AddPlayTime(float t) {
    GameTimer->m_Timer += t;
}

void PuzzleSystem::EndGame() {
    GameUI->SetComboTimer(0.0f);
    GameUI->SetLeftTime(0.0f);
    GameBoard->DestroyAllBlocks();
    MissionManager->RemoveMissions();
    _resultWork = StartCoroutine(ResultWork());
}

Routine PuzzleSystem::ResultWork() {
    const PuzzleResultData result(Score(), GameTimer->m_RunTime);
    co_await WaitForSecondsRealtime(0.5f);
    GameUI->SetVisible(false);
    // Hidden with the texts, once the blocks flying off can no longer catch the gaze: the marker would
    // only hang in front of the result and ranking screens.
    if (GameView) GameView->HideSelectView();
    onGameOver.raise(result);
    bgmPlayer->StopMusic();
}

}  // namespace ringshot::classic
