#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/board/PuzzleRBaseSystem.h"
#include "game/bot/AutoPlayer.h"
#include "platform/engine/Ref.h"
#include "platform/input/InputBackend.h"
#include "tutorial/TutorialPlayer.h"

namespace ringshot {

class GameObject;
class PuzzleR;

// A built-in player for the whole main flow. On the menus it points the remote at a button and pulls
// the trigger, as a person would; in a game it hands over to the game player, in the tutorial to the
// tutorial's player. It never calls a screen
// or the scene flow: everything it does goes through the input it reports.
class FlowPlayer : public InputBackend {
public:
    struct GameRecord {
        std::uint32_t seed = 0;
        int score = 0;
        float playtime = 0.0f;
        PuzzleRBaseSystem::Stats stats;
        std::int64_t frames = 0;
        int coins = 0;
        std::vector<std::string> screens;  // the screens seen since the record before
    };

    // Plays `games` games from the title, then leaves the flow at the title.
    FlowPlayer(std::uint32_t seed, int games);

    void poll(RawInput& raw) override;

    bool finished() const { return finished_; }
    const std::vector<GameRecord>& records() const { return records_; }
    // Called with each game's record as soon as its result has been handed over.
    std::function<void(const GameRecord&)> onGame;

    // The buttons it presses on a screen, first one found wins: the result screens' advance and name
    // entry, the way back out of any other screen.
    static const std::vector<std::string>& exitButtons();

private:
    void noteScreens();
    void playMenu(RawInput& raw);
    void aimAt(RawInput& raw, const GameObject& target);
    std::uint32_t nextSeed() const;

    std::uint32_t seed_;
    int games_;
    int started_ = 0;
    bool finished_ = false;
    std::vector<GameRecord> records_;
    std::vector<std::string> screens_;
    std::vector<std::string> loaded_;

    TutorialPlayer tutorialPlayer_;
    AutoPlayer* gamePlayer_ = nullptr;
    std::vector<std::unique_ptr<AutoPlayer>> players_;
    Ref<PuzzleR> game_;
    std::int64_t gameStartFrame_ = 0;
    int coinsAtStart_ = 0;
    bool recorded_ = false;
    bool playing_ = false;
    bool ended_ = false;
    GameRecord last_;

    std::string target_;
    int waitFrames_ = 0;
    int pointedFrames_ = 0;
    bool pressed_ = false;
    quat aim_;
};

}  // namespace ringshot
