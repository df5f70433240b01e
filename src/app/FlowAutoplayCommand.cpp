/*
 * Runs the whole main flow without a window and prints one JSON line per finished game. The
 * arguments set up a Runtime with the main flow's scenes, and a FlowPlayer installed as its input
 * backend drives them from the logo scene. HostLoop runs the frames until the player reports that
 * it is finished or the frame budget ends. Bad arguments return 2, a failed run 1.
 */
#include "app/FlowAutoplayCommand.h"

#include "app/AutoplayCommand.h"
#include "app/DataFolderClaim.h"
#include "app/FlowPlayer.h"
#include "app/HeadlessHost.h"
#include "app/HostLoop.h"
#include "app/MainFlowScenes.h"
#include "app/Runtime.h"
#include "app/StartScenes.h"
#include "app/StateTrace.h"

namespace ringshot {

namespace {
// A game with its time bonuses lasts a few minutes; menus take seconds.
constexpr std::int64_t kFramesPerGame = 72 * 60 * 10;
// The budget grows with the games: three allow 8640 + 3 * 43200 = 138240 frames.
constexpr std::int64_t kFramesForMenus = 72 * 60 * 2;
}  // namespace

int runFlowAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest;
    bool traceState = false;
    // The flags of this command are taken out first; parseAutoplayArguments gets only what
    // remains.
    for (const std::string& arg : args) {
        if (arg == "--trace-state")
            traceState = true;
        else if (arg != "--autoplay-flow")
            rest.push_back(arg);
    }
    std::string error;
    std::optional<AutoplayOptions> options = parseAutoplayArguments(rest, &error);
    if (!options) {
        err << "ringshot: " << error << '\n';
        return 2;
    }

    Runtime::Options settings;
    settings.seed = options->seed;
    settings.leaderboardUrl = options->leaderboardUrl;
    // Declared before the runtime, so the claim on the folder outlives it.
    const std::optional<DataFolderClaim> claim =
        DataFolderClaim::forCommand(options->dataDir, DataFolderClaim::Default::none, err);
    if (!claim) return 1;
    settings.dataFolder = claim->folder();
    SceneRegistry registry;
    registerMainFlowScenes(registry);
    Runtime runtime(settings, registry);

    FlowPlayer player(options->seed, options->games);
    player.onGame = [&](const FlowPlayer::GameRecord& record) {
        AutoplayResult result;
        result.seed = record.seed;
        result.score = record.score;
        result.playtime = record.playtime;
        result.lines = record.stats.lines;
        result.sameColourLines = record.stats.sameColorLines;
        result.shots = record.stats.shots;
        result.failedShots = record.stats.failedShots;
        result.frames = record.frames;
        result.coins = record.coins;
        std::string line = result.json();
        line.pop_back();  // the closing brace: the screens follow
        line += ",\"screens\":[";
        // Names go in unescaped: they come from FlowPlayer's fixed list of scene names.
        for (std::size_t i = 0; i < record.screens.size(); ++i)
            line += (i ? ",\"" : "\"") + record.screens[i] + "\"";
        line += "]}";
        out << line << '\n' << std::flush;
    };
    runtime.input().setBackend(&player);
    if (!loadStartScenes(runtime, {std::string(kLogoScene)}, err)) return 1;
    // The trace's lines go between the game lines, as the window's trace does.
    std::optional<StateTrace> trace;
    // Declared before the loop, which keeps only a pointer to it.
    if (traceState) trace.emplace(out);
    HostLoop loop(runtime, {kFramesForMenus + kFramesPerGame * options->games, trace ? &*trace : nullptr});
    HeadlessHost host([&player] { return player.finished(); });
    loop.run(host);

    // Both checks are needed: the player finishes at the title by counting games started, while a
    // record is added only once a result was handed over.
    if (!player.finished() || static_cast<int>(player.records().size()) < options->games) {
        err << "ringshot: the flow did not come back to the title after " << player.records().size() << " of "
            << options->games << " games\n";
        return 1;
    }
    return 0;
}

}  // namespace ringshot
