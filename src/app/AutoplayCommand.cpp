/*
 * Plays a series of bot games without a display and writes one JSON line for each finished game.
 * The command entry turns its arguments into options, and the run then builds a runtime, loads the
 * lasting camera scene and hands a host object to the host loop. That host is a small state
 * machine: the loop calls it again and again, and it starts a game, advances it by one frame or
 * closes it. A game's seed is the series seed plus its index, so a single game can be replayed
 * alone by passing its reported seed.
 */
#include "app/AutoplayCommand.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <optional>

#include "app/DataFolderClaim.h"
#include "app/HeadlessHost.h"
#include "app/HostLoop.h"
#include "app/Runtime.h"
#include "content/shop/BlockPrefabInstance.h"
#include "frontend/settings/ComfortDataApply.h"
#include "game/loop/PuzzleR.h"
#include "game/scenes/GameScenes.h"

namespace ringshot {

namespace {

// A game lasts 100 s plus bonuses; this bounds a run that would not end.
constexpr std::int64_t kFrameLimit = 72 * 60 * 30;

// std::to_chars without a precision gives the fewest digits that read back to the same float,
// whatever the locale: 0.1f becomes 0.1, not 0.100000001. 32 characters hold any float in this
// form.
std::string shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The whole text must be the number: "12x", an empty string and "+5" all fail. The long long is
// wider than either option's range, so 4294967296 parses and is then turned down by hi instead of
// wrapping. On failure value may already be overwritten, so use it only after true.
bool parseInt(const std::string& text, long long lo, long long hi, long long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= lo && value <= hi;
}

}  // namespace

std::string AutoplayResult::json() const {
    return "{\"seed\":" + std::to_string(seed) + ",\"score\":" + std::to_string(score) +
           ",\"playtime\":" + shortest(playtime) + ",\"lines\":" + std::to_string(lines) +
           ",\"same_colour_lines\":" + std::to_string(sameColourLines) +
           ",\"shots\":" + std::to_string(shots) + ",\"failed_shots\":" + std::to_string(failedShots) +
           ",\"coins\":" + std::to_string(coins) + ",\"frames\":" + std::to_string(frames) + "}";
}

// The return value says only whether the flag belongs here; a bad value still returns true and is
// reported through error. Callers must therefore pass an empty error and check it after true. The
// series is left unchanged when a number is rejected.
bool readSeriesOption(const std::string& flag, const std::string& value, AutoplaySeries& series,
                      std::string& error) {
    long long number = 0;
    if (flag == "--seed") {
        if (!parseInt(value, 0, 0xFFFFFFFFll, number))
            error = "--seed takes a whole number from 0 to 4294967295, not '" + value + "'";
        else
            series.seed = static_cast<std::uint32_t>(number);
    } else if (flag == "--games") {
        if (!parseInt(value, 1, 100000, number))
            error = "--games takes a whole number from 1 to 100000, not '" + value + "'";
        else
            series.games = static_cast<int>(number);
    } else if (flag == "--data-dir") {
        series.dataDir = value;
    } else {
        return false;
    }
    return true;
}

// Expects a non-null error. Flags that take a value consume the next argument whatever it looks
// like, so "--seed --games" fails on "--games" as a number. A repeated option overwrites the
// earlier one.
std::optional<AutoplayOptions> parseAutoplayArguments(const std::vector<std::string>& args,
                                                      std::string* error) {
    AutoplayOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--headless" || flag == "--autoplay") continue;
        if (i + 1 >= args.size()) {
            *error = flag + " needs a value or is not an autoplay option";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        std::string bad;
        if (readSeriesOption(flag, value, options, bad)) {
            if (!bad.empty()) {
                *error = bad;
                return std::nullopt;
            }
        } else if (flag == "--leaderboard") {
            options.leaderboardUrl = value;
        } else if (flag == "--bot") {
            if (value == "planner")
                options.strategy = AutoPlayer::Strategy::Planner;
            else if (value == "random")
                options.strategy = AutoPlayer::Strategy::Random;
            else {
                *error = "--bot is planner or random, not '" + value + "'";
                return std::nullopt;
            }
        } else {
            *error = "unknown autoplay option '" + flag + "'";
            return std::nullopt;
        }
    }
    return options;
}

namespace {

// The games of a series one after another on the host loop: each on a fresh "GameStage" with its own
// seed and bot, until it hands out its result (or runs into the frame limit), then its line.
class SeriesHost : public HeadlessHost {
public:
    SeriesHost(Runtime& runtime, const AutoplayOptions& options, std::ostream& out)
        : runtime_(runtime), options_(options), out_(out) {}

    // An engaged bot_ means a game is under way. The pass that starts a game also plays its first
    // frame, and the pass that finds it over plays none of it but reports and clears up. False,
    // returned once game_ reaches the requested count, ends the series.
    bool pass(HostLoop& loop) override {
        World& world = runtime_.world();
        if (!bot_) {
            if (game_ == options_.games) return false;
            const std::uint32_t seed = options_.seed + static_cast<std::uint32_t>(game_);
            // Seeded before the scene loads, so random draws made while it is set up already
            // follow this game's seed. With seed 4294967295 the second game wraps round to 0.
            world.random().InitState(seed);
            bot_.emplace(options_.strategy, seed);
            runtime_.input().setBackend(&*bot_);
            coinsBefore_ = BlockPrefabInstance::ShopData()._coinCount;
            firstFrame_ = world.time().frameCount;
            gameFrames_ = 0;
            runtime_.scenes().LoadScene("GameStage", LoadSceneMode::Additive);
            playing_ = Ref<PuzzleR>(world.findObjectOfType<PuzzleR>());
            bot_->setGame(playing_.get());
        }
        // Without a PuzzleR in the scene the game is closed at once, and its line keeps the
        // default score figures.
        if (playing_ && playing_->resultCount() == 0 && gameFrames_ < kFrameLimit) {
            loop.gameFrame();
            ++gameFrames_;
            return true;
        }

        AutoplayResult result;
        result.seed = options_.seed + static_cast<std::uint32_t>(game_);
        result.frames = world.time().frameCount - firstFrame_;
        // The shop's coin count carries on from game to game, so only the difference belongs to
        // this one.
        result.coins = BlockPrefabInstance::ShopData()._coinCount - coinsBefore_;
        if (playing_) {
            result.score = playing_->Score();
            result.playtime = playing_->PlayTime();
            result.lines = playing_->stats().lines;
            result.sameColourLines = playing_->stats().sameColorLines;
            result.shots = playing_->stats().shots;
            result.failedShots = playing_->stats().failedShots;
        }
        // Flushed per game, so a long series can be followed as it runs.
        out_ << result.json() << '\n' << std::flush;
        results_.push_back(result);
        // The input holds a pointer into bot_, so it must be detached before the frame below runs
        // and before bot_ is reset.
        runtime_.input().setBackend(nullptr);
        runtime_.scenes().UnloadScene("GameStage");
        loop.gameFrame();  // the unloaded game's memory goes at the end of a frame
        bot_.reset();
        playing_ = Ref<PuzzleR>();
        ++game_;
        return true;
    }

    // After the last game, before the loop's final flush, while the run's world is still there.
    void finish(HostLoop&) override {
        if (options_.beforeEnd) options_.beforeEnd();
    }

    std::vector<AutoplayResult>& results() { return results_; }

private:
    Runtime& runtime_;
    const AutoplayOptions& options_;
    std::ostream& out_;
    int game_ = 0;
    std::optional<AutoPlayer> bot_;
    Ref<PuzzleR> playing_;
    int coinsBefore_ = 0;
    std::int64_t firstFrame_ = 0;
    std::int64_t gameFrames_ = 0;
    std::vector<AutoplayResult> results_;
};

}  // namespace

std::vector<AutoplayResult> runAutoplay(const AutoplayOptions& options, std::ostream& out,
                                        std::string* error) {
    Runtime::Options settings;
    settings.seed = options.seed;
    std::string problem;
    // Declared ahead of the runtime, so the claim is destroyed after it and covers its whole life.
    const std::optional<DataFolderClaim> claim = DataFolderClaim::make(
        options.dataDir, DataFolderClaim::Default::none, DataFolder::processEnvironment(), problem);
    if (!claim) {
        if (error) *error = problem;
        return {};
    }
    settings.dataFolder = claim->folder();
    SceneRegistry registry;
    registerGameScenes(registry);
    Runtime runtime(settings, registry);
    World& world = runtime.world();
    std::chrono::steady_clock::time_point frameStart;
    // Coins are recorded only along with frame times, one entry each per frame, so the two lists
    // stay in step.
    if (options.frameSeconds) {
        world.onFrameBegin().add([&frameStart] { frameStart = std::chrono::steady_clock::now(); });
        world.onFrameEnd().add([&frameStart, times = options.frameSeconds, coins = options.frameCoins] {
            times->push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
            if (coins) coins->push_back(BlockPrefabInstance::ShopData()._coinCount);
        });
    }
    runtime.scenes().LoadScene("MainCamera", LoadSceneMode::Additive);
    // The stored comfort choices are applied as in the game, so a run shows that they change no rule.
    ComfortDataApply::LoadData();
    ComfortDataApply::ApplyData();

    HostLoop loop(runtime);
    SeriesHost series(runtime, options, out);
    // A failed save sets error but still returns the results, as the games themselves were played.
    if (!loop.run(series).saved && error)
        *error = "the games' saves could not be written to " + runtime.preferences().filePath().string() +
                 ": " + runtime.preferences().saveProblem();
    return std::move(series.results());
}

// Exits with 2 for bad arguments, 1 when the run reports a problem and 0 otherwise. Successful
// parsing leaves error empty, so any text after the run comes from the run.
int runAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<AutoplayOptions> options = parseAutoplayArguments(args, &error);
    if (!options) {
        err << "ringshot: " << error << '\n';
        return 2;
    }
    runAutoplay(*options, out, &error);
    if (!error.empty()) {
        err << "ringshot: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace ringshot
