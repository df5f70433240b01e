#include "app/AutoplayCommand.h"

#include <charconv>
#include <chrono>
#include <memory>

#include "app/DataFolderClaim.h"
#include "app/Runtime.h"
#include "content/shop/BlockPrefabInstance.h"
#include "frontend/settings/ComfortDataApply.h"
#include "game/loop/PuzzleR.h"
#include "game/scenes/GameScenes.h"

namespace ringshot {

namespace {

// A game lasts 100 s plus bonuses; this bounds a run that would not end.
constexpr std::int64_t kFrameLimit = 72 * 60 * 30;

std::string shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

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

std::vector<AutoplayResult> runAutoplay(const AutoplayOptions& options, std::ostream& out,
                                        std::string* error) {
    Runtime::Options settings;
    settings.seed = options.seed;
    std::string problem;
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

    std::vector<AutoplayResult> results;
    for (int game = 0; game < options.games; ++game) {
        const std::uint32_t seed = options.seed + static_cast<std::uint32_t>(game);
        world.random().InitState(seed);
        AutoPlayer bot(options.strategy, seed);
        runtime.input().setBackend(&bot);
        const int coinsBefore = BlockPrefabInstance::ShopData()._coinCount;
        const std::int64_t firstFrame = world.time().frameCount;

        runtime.scenes().LoadScene("GameStage", LoadSceneMode::Additive);
        Ref<PuzzleR> playing(world.findObjectOfType<PuzzleR>());
        bot.setGame(playing.get());
        runtime.run([&] { return playing && playing->resultCount() == 0; }, kFrameLimit);

        AutoplayResult result;
        result.seed = seed;
        result.frames = world.time().frameCount - firstFrame;
        result.coins = BlockPrefabInstance::ShopData()._coinCount - coinsBefore;
        if (playing) {
            result.score = playing->Score();
            result.playtime = playing->PlayTime();
            result.lines = playing->stats().lines;
            result.sameColourLines = playing->stats().sameColorLines;
            result.shots = playing->stats().shots;
            result.failedShots = playing->stats().failedShots;
        }
        out << result.json() << '\n' << std::flush;
        results.push_back(result);
        runtime.input().setBackend(nullptr);
        runtime.scenes().UnloadScene("GameStage");
        world.runFrame();  // the unloaded game's memory goes at the end of a frame
    }
    if (options.beforeEnd) options.beforeEnd();
    if (error && !runtime.preferences().flush())
        *error = "the games' saves could not be written to " + runtime.preferences().filePath().string() +
                 ": " + runtime.preferences().saveProblem();
    return results;
}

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
