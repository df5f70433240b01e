#pragma once

#include "classic/board/PuzzleSystemBase.h"
#include "common/PuzzleResultData.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class BGMPlayer;
class PuzzleUI;
}  // namespace ringshot

namespace ringshot::classic {

class PuzzleMissionManager;
class PuzzleTimer;

// One classic game: StartGame fills the ring and starts the timer, the state machine calls GameUpdate
// every game frame, explosions score and extend the time, and the timer's end empties the ring and,
// half a real second later, raises onGameOver with the score and the time the timer ran.
class PuzzleSystem : public PuzzleSystemBase {
public:
    PuzzleSystem();
    PuzzleSystem(const PuzzleSystem& other);
    ~PuzzleSystem() override;

    // Scene fields; every one of them must be set.
    Ref<PuzzleUI> GameUI;
    Ref<PuzzleTimer> GameTimer;
    Ref<PuzzleMissionManager> MissionManager;
    Ref<BGMPlayer> bgmPlayer;

    // Raised once at the end of each game.
    Event<PuzzleResultData> onGameOver;

    int ComboCount() const { return _comboCount; }
    void setComboCount(int value);
    int Score() const { return _score; }
    void setScore(int value);

    void AwakeWork() override;
    void Action(COLORTYPE color, int count) override;
    void Work() override;
    // A time item's seconds, beyond the cap that explosions keep to.
    void AddPlayTime(float t) override;

    void StartGame();
    void GameUpdate();
    void EndGame();
    void ComboEnd() { setComboCount(0); }

    // What the current (or last) game has done so far, for tools and bots; no game rule reads it.
    struct Stats {
        int explosions = 0;
        int bestCombo = 0;
    };
    const Stats& stats() const { return _stats; }

    // Whether the end of a game is waiting to report its result.
    bool resultPending() const { return !_resultWork.isDone(); }

protected:
    Routine ResultWork();

private:
    int _comboCount = 0;
    int _score = 0;
    Stats _stats;
    Coroutine _resultWork;
};

}  // namespace ringshot::classic
