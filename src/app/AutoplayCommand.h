#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/bot/AutoPlayer.h"

namespace ringshot {

// What every headless series of games takes: the first seed, how many games, and the data folder.
struct AutoplaySeries {
    std::uint32_t seed = 1;
    int games = 1;
    std::optional<std::string> dataDir;
};

// Reads one of --seed N, --games K, --data-dir DIR into `series`. False when `flag` is none of them;
// true with `error` set when its value is out of range.
bool readSeriesOption(const std::string& flag, const std::string& value, AutoplaySeries& series,
                      std::string& error);

// `ringshot --headless --autoplay [--seed N] [--games K] [--data-dir DIR] [--bot planner|random]`:
// plays K games of the main mode in "GameStage" alone with the built-in player, at a fixed 72 frames
// per second of game time and as fast as the machine allows, without a window or a sound device. Game
// i uses seed N + i; each prints one JSON line. The same seed always gives the same line.
struct AutoplayOptions : AutoplaySeries {
    AutoPlayer::Strategy strategy = AutoPlayer::Strategy::Planner;
    std::string leaderboardUrl;  // the flow's result screens send to this server
    // When set, receive the wall time of every frame in seconds and the coins of the shop record at its
    // end (the frame benchmarks read them).
    std::vector<double>* frameSeconds = nullptr;
    std::vector<int>* frameCoins = nullptr;
    // When set, called after the last game while the run's world is still there: the game's class-wide
    // state is the world's own and goes with it.
    std::function<void()> beforeEnd;
};

struct AutoplayResult {
    std::uint32_t seed = 0;
    int score = 0;
    float playtime = 0.0f;
    int lines = 0;
    int sameColourLines = 0;
    int shots = 0;
    int failedShots = 0;
    int coins = 0;
    std::int64_t frames = 0;

    std::string json() const;
};

// Empty (and `error` says why) for arguments that are not a valid autoplay command.
std::optional<AutoplayOptions> parseAutoplayArguments(const std::vector<std::string>& args,
                                                      std::string* error);

// Plays the games; each result is also written to `out` as it finishes.
// Plays the games on the folder of --data-dir (locked against a second copy), or in memory without one.
// A --data-dir that cannot be used, or saves that could not be written, end the run with the reason in
// *error (the results played so far are returned).
std::vector<AutoplayResult> runAutoplay(const AutoplayOptions& options, std::ostream& out,
                                        std::string* error = nullptr);

int runAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ringshot
