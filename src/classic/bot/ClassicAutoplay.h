#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classic/bot/ClassicAutoPlayer.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class InputState;
class SceneManager;
class World;
}  // namespace ringshot

namespace ringshot::classic {

class GameStateMachine;
class PuzzleSystem;

// One classic game played by the built-in player, and what it did.
struct ClassicGameResult {
    std::uint32_t seed = 0;
    int score = 0;
    float playtime = 0.0f;
    int explosions = 0;
    int bestCombo = 0;
    int missionsCleared = 0;
    int itemsUsed = 0;
    std::int64_t frames = 0;
    // False when the frame limit ended the game before its result was shown.
    bool finished = false;
    // The name of the game's row in the stored local table; empty when the game has no row there (a
    // zero score, a result below the tenth row, or no result).
    std::string rankedName;

    std::string json() const;
};

// Plays classic games in the world of a running game: each one loads the game scene anew (so game i
// depends on its own seed only), lets the built-in player go from the title through a game and the
// result and ranking screens (typing its name for the new row) back to the title, and reports it.
class ClassicAutoplay {
public:
    // A game lasts 60 s plus its bonuses; this bounds one that would not end.
    static constexpr std::int64_t kFrameLimit = 72 * 60 * 10;

    ClassicAutoplay(World& world, InputState& input, SceneManager& scenes);
    ~ClassicAutoplay();
    ClassicAutoplay(const ClassicAutoplay&) = delete;
    ClassicAutoplay& operator=(const ClassicAutoplay&) = delete;

    // One game from start to result, running the world's frames itself. The player types its name for
    // the new row in `nameEntry`'s way.
    ClassicGameResult playGame(std::uint32_t seed, std::int64_t frameLimit = kFrameLimit,
                               ClassicAutoPlayer::NameEntry nameEntry = ClassicAutoPlayer::NameEntry::Remote);

    // The same in steps, for a loop that runs the frames: the game is set up, then runs a frame at a
    // time while playing() says so, then endGame() reports it and takes the player out of the input.
    void startGame(std::uint32_t seed, std::int64_t frameLimit = kFrameLimit,
                   ClassicAutoPlayer::NameEntry nameEntry = ClassicAutoPlayer::NameEntry::Remote);
    bool playing() const;
    ClassicGameResult endGame();

private:
    World& world_;
    InputState& input_;
    SceneManager& scenes_;
    std::unique_ptr<ClassicAutoPlayer> bot_;
    Ref<GameStateMachine> gsm_;
    Ref<PuzzleSystem> game_;
    std::uint32_t seed_ = 0;
    std::int64_t firstFrame_ = 0;
    std::int64_t frameLimit_ = 0;
};

}  // namespace ringshot::classic
