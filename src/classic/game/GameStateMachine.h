#pragma once

#include <cstdint>
#include <optional>

#include "classic/front/BackControl.h"
#include "common/PuzzleResultData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class PuzzleRanking;
}

namespace ringshot::classic {

class PuzzleResult;
class PuzzleSystem;
class PuzzleTitleMenu;

// The classic scene's screens in one scene: title, game, pause, result and ranking. Every change runs
// the old state's exit action, stores the new state, then runs its entry action; the frame tick drives
// only the screen of the current state, so the game (timer included) stands still while paused.
//
// The back control (back button, Escape) acts on its release: on the title it leaves for the main
// title, in a game it pauses, on the pause screen it resumes. The pause screen offers resume and exit;
// exit leaves for the main title and records nothing.
class GameStateMachine : public Component {
public:
    enum class GAME_STATE : std::int32_t {
        BLANK_STATE = 0,
        MENU_STATE = 1,
        GAME_STATE = 2,
        PAUSE_STATE = 3,
        RESULT_STATE = 4,
        RANKING_STATE = 5,
    };

    GameStateMachine();
    GameStateMachine(const GameStateMachine& other);
    ~GameStateMachine() override;

    // Scene fields. Each screen's object is shown only in its own state.
    Ref<PuzzleSystem> PuzzleGame;
    Ref<PuzzleTitleMenu> TitleMenu;
    Ref<PuzzleResult> Result;
    Ref<PuzzleRanking> Ranking;
    // The pause screen (a gaze menu like the title); shown only in PAUSE_STATE. May be empty.
    Ref<PuzzleTitleMenu> PauseMenu;

    // The last finished game's result, until the ranking screen takes it.
    PuzzleResultData LastData;

    GAME_STATE m_State() const { return _state; }
    void setState(GAME_STATE state);

    void StartGame() { setState(GAME_STATE::GAME_STATE); }
    void PauseGame();
    // Continues the paused game where it stopped (same board, score and time left).
    void ResumeGame();
    void MoveToRanking() { setState(GAME_STATE::RANKING_STATE); }
    // The result screen's RETRY: the finished game goes into the local table first (it would never
    // reach the ranking screen otherwise), then a new game starts. Elsewhere the same as StartGame.
    void RetryGame();
    // From the result to the ranking, from the ranking to the title; elsewhere nothing.
    void MoveToTitle();
    void GameOver(const PuzzleResultData& result);
    void QuitGame() {}
    // From the pause or the title: the classic mode ends (the game in play, if any, is dropped without
    // a result) and the main flow is rebuilt at its title (ModeSwitch). Elsewhere nothing.
    void ExitToMainTitle();

    void ExitState(GAME_STATE state);
    void EnterState(GAME_STATE state);

    void Start() override;
    void Update() override;

protected:
    Routine Opening();

private:
    GAME_STATE _state = GAME_STATE::BLANK_STATE;
    BackControl _back;
    // A game that ended while paused reports when play resumes, so it is not lost.
    std::optional<PuzzleResultData> _heldResult;
};

}  // namespace ringshot::classic
