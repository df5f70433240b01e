/*
 * Runs the classic mode from one state variable: setState swaps screens, and Update gives each
 * frame to the current state alone. A finished game arrives from PuzzleSystem through onGameOver,
 * and GameOver stores it in LastData and opens the result screen. MoveToTitle then steps to the
 * ranking, which takes LastData, and on to the title. Pause and resume set the state directly
 * instead of through setState.
 */
#include "classic/game/GameStateMachine.h"

#include "classic/front/PuzzleResult.h"
#include "classic/front/PuzzleTitleMenu.h"
#include "classic/game/PuzzleSystem.h"
#include "frontend/flow/ModeSwitch.h"
#include "platform/engine/GameObject.h"
#include "results/PuzzleRanking.h"

namespace ringshot::classic {

namespace {

// Switches the screen's whole object, not just the component; a null screen is skipped.
void showObject(Component* screen, bool shown) {
    if (screen) screen->gameObject()->SetActive(shown);
}

}  // namespace

GameStateMachine::GameStateMachine() = default;
// A copy shares the screens but starts from the blank state of its own.
GameStateMachine::GameStateMachine(const GameStateMachine& other)
    : Component(other),
      PuzzleGame(other.PuzzleGame),
      TitleMenu(other.TitleMenu),
      Result(other.Result),
      Ranking(other.Ranking),
      LastData(other.LastData) {}
GameStateMachine::~GameStateMachine() = default;

// Setting the current state again still runs both actions, so StartGame during play starts the
// game over. The new state is stored before its entry action, which therefore already sees it.
void GameStateMachine::setState(GAME_STATE state) {
    ExitState(_state);
    _state = state;
    EnterState(state);
}

void GameStateMachine::PauseGame() {
    if (_state != GAME_STATE::GAME_STATE) return;
    ExitState(_state);
    _state = GAME_STATE::PAUSE_STATE;
    // The pause screen is not one of the state entries of the mode (PAUSE_STATE has none); it is
    // shown here and hidden by the exit action.
    showObject(PauseMenu.get(), true);
}

void GameStateMachine::ExitToMainTitle() {
    if (_state != GAME_STATE::PAUSE_STATE && _state != GAME_STATE::MENU_STATE) return;
    // Nothing is recorded: a result held from a game that ended during the pause goes too.
    _heldResult.reset();
    ModeSwitch::returnToMainFlow();
}

void GameStateMachine::ResumeGame() {
    if (_state != GAME_STATE::PAUSE_STATE) return;
    ExitState(_state);
    // No entry action: that would start a new game over the one the player paused.
    _state = GAME_STATE::GAME_STATE;
    // The state must be GAME_STATE by now, or GameOver would just hold the result again.
    if (_heldResult) {
        // Copied out first, because GameOver takes a reference and the reset destroys the held
        // value.
        const PuzzleResultData result = *_heldResult;
        _heldResult.reset();
        GameOver(result);
    }
}

void GameStateMachine::RetryGame() {
    if (_state == GAME_STATE::RESULT_STATE && Ranking) {
        Ranking->RecordResult(LastData);
        // Blanked so that the recorded score is not handed to the ranking a second time.
        LastData = PuzzleResultData(0, 0.0f);
    }
    StartGame();
}

void GameStateMachine::MoveToTitle() {
    // The else keeps this to one step per call: setState changes the state, and a separate second
    // test would run straight through the ranking.
    if (_state == GAME_STATE::RESULT_STATE)
        setState(GAME_STATE::RANKING_STATE);
    else if (_state == GAME_STATE::RANKING_STATE)
        setState(GAME_STATE::MENU_STATE);
}

void GameStateMachine::GameOver(const PuzzleResultData& result) {
    // The report comes half a real second after the timer ends, so a pause made in that gap meets
    // it here.
    if (_state == GAME_STATE::PAUSE_STATE) {
        _heldResult = result;
        return;
    }
    // A report that arrives on any other screen, such as the title, is dropped.
    if (_state != GAME_STATE::GAME_STATE) return;
    LastData = result;
    if (Result) Result->SetResult(result);
    setState(GAME_STATE::RESULT_STATE);
}

void GameStateMachine::ExitState(GAME_STATE state) {
    switch (state) {
        case GAME_STATE::MENU_STATE:
            showObject(TitleMenu.get(), false);
            break;
        case GAME_STATE::RESULT_STATE:
            showObject(Result.get(), false);
            break;
        case GAME_STATE::RANKING_STATE:
            showObject(Ranking.get(), false);
            break;
        case GAME_STATE::PAUSE_STATE:
            showObject(PauseMenu.get(), false);
            break;
        // The blank and game states have no screen object to hide here.
        default:
            break;
    }
}

void GameStateMachine::EnterState(GAME_STATE state) {
    switch (state) {
        case GAME_STATE::MENU_STATE:
            showObject(TitleMenu.get(), true);
            break;
        case GAME_STATE::GAME_STATE:
            // A new game drops a result still held from a paused one.
            _heldResult.reset();
            // This also stops a report the last game is still waiting to make, so it cannot end
            // the new one.
            if (PuzzleGame) PuzzleGame->StartGame();
            break;
        case GAME_STATE::RESULT_STATE:
            showObject(Result.get(), true);
            break;
        case GAME_STATE::RANKING_STATE:
            // The ranking gets the result before its object is shown. LastData is blanked
            // afterwards, so entering again without a new game passes a zero score.
            if (Ranking) Ranking->SetResult(LastData);
            showObject(Ranking.get(), true);
            LastData = PuzzleResultData(0, 0.0f);
            break;
        default:
            break;
    }
}

void GameStateMachine::Start() {
    StartCoroutine(Opening());
}

Routine GameStateMachine::Opening() {
    if (PuzzleGame) {
        Ref<GameStateMachine> self(this);
        PuzzleGame->onGameOver.add([self](const PuzzleResultData& result) {
            if (self) self->GameOver(result);
        });
    }
    // Leaves the blank state, which has no exit action. The subscription above is in place before
    // the title can start a game.
    setState(GAME_STATE::MENU_STATE);
    co_await WaitForSecondsRealtime(1.0f);
}

void GameStateMachine::Update() {
    // Read in every state, even those that ignore it, so that a press begun on one screen is still
    // tracked after a change.
    const bool back = _back.released();
    switch (_state) {
        case GAME_STATE::MENU_STATE:
            if (back) {
                ExitToMainTitle();
                return;
            }
            if (TitleMenu) TitleMenu->UpdateMenu();
            break;
        case GAME_STATE::GAME_STATE:
            if (back) {
                // Returning without GameUpdate keeps the board and timer from advancing in the
                // frame that pauses.
                PauseGame();
                return;
            }
            if (PuzzleGame) PuzzleGame->GameUpdate();
            break;
        case GAME_STATE::PAUSE_STATE:
            if (back) {
                // Play goes on from the next frame, as GameUpdate is not called in this one.
                ResumeGame();
                return;
            }
            if (PauseMenu) PauseMenu->UpdateMenu();
            break;
        case GAME_STATE::RESULT_STATE:
            if (Result) Result->UpdateResult();
            break;
        case GAME_STATE::RANKING_STATE:
            if (Ranking) Ranking->UpdateRanking();
            break;
        default:
            break;
    }
}

}  // namespace ringshot::classic
