#pragma once

#include <cstdint>
#include <string>

#include "classic/bot/ClassicAutoPlayer.h"

namespace ringshot {
class InputState;
class SceneManager;
class World;
}  // namespace ringshot

namespace ringshot::classic {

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

    ClassicAutoplay(World& world, InputState& input, SceneManager& scenes)
        : world_(world), input_(input), scenes_(scenes) {}

    // The player types its name for the new row in `nameEntry`'s way.
    ClassicGameResult playGame(std::uint32_t seed, std::int64_t frameLimit = kFrameLimit,
                               ClassicAutoPlayer::NameEntry nameEntry = ClassicAutoPlayer::NameEntry::Remote);

private:
    World& world_;
    InputState& input_;
    SceneManager& scenes_;
};

}  // namespace ringshot::classic
