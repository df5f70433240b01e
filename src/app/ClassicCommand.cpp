/*
 * Plays a series of classic games without a window and turns the outcome into an exit code. The
 * arguments are parsed first, then the data folder is claimed, and only then is the runtime built
 * on it; the autoplay object works on that runtime's world, input and scenes. The host loop is
 * given a series host whose passes start a game, run a frame or report a result. Bad arguments
 * return 2, an unusable folder or an unfinished game returns 1, and anything else returns 0.
 */
#include "app/ClassicCommand.h"

#include <algorithm>

#include "app/DataFolderClaim.h"
#include "app/HeadlessHost.h"
#include "app/HostLoop.h"
#include "app/Runtime.h"
#include "classic/bot/ClassicAutoplay.h"
#include "classic/scenes/ClassicScenes.h"
#include "platform/engine/Debug.h"

namespace ringshot {

namespace {

bool has(const std::vector<std::string>& args, const char* flag) {
    return std::find(args.begin(), args.end(), flag) != args.end();
}

// The classic games of a series one after another on the host loop, each reported when its result is in
// (or the frame limit ended it).
class ClassicSeriesHost : public HeadlessHost {
public:
    // Keeps references only, so the autoplay object, the options and the stream must outlive the
    // host.
    ClassicSeriesHost(classic::ClassicAutoplay& autoplay, const ClassicOptions& options, std::ostream& out)
        : autoplay_(autoplay), options_(options), out_(out) {}

    // One step of the series. A game started here also gets its first frame in the same pass if it
    // is already playing. With two games, game_ is 0 and 1 at the two starts, and the pass that
    // finds it at 2 returns false.
    bool pass(HostLoop& loop) override {
        if (!started_) {
            if (game_ == options_.games) return false;
            // The sum is unsigned, so a seed that passes 4294967295 goes on from 0.
            autoplay_.startGame(options_.seed + static_cast<std::uint32_t>(game_));
            started_ = true;
        }
        if (autoplay_.playing()) {
            loop.gameFrame();
            return true;
        }
        const classic::ClassicGameResult result = autoplay_.endGame();
        if (!result.finished) ++unfinished_;
        // Flushed per game, so a reader of a pipe gets each line as its game ends and keeps it if
        // the run is stopped later.
        out_ << result.json() << '\n' << std::flush;
        started_ = false;
        ++game_;
        return true;
    }

    int unfinished() const { return unfinished_; }

private:
    classic::ClassicAutoplay& autoplay_;
    const ClassicOptions& options_;
    std::ostream& out_;
    int game_ = 0;
    bool started_ = false;
    int unfinished_ = 0;
};

}  // namespace

std::optional<ClassicOptions> parseClassicArguments(const std::vector<std::string>& args,
                                                    std::string* error) {
    ClassicOptions options;
    if (!has(args, "--headless") || !has(args, "--autoplay")) {
        *error = "the classic mode's built-in player runs with --headless --autoplay";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--headless" || flag == "--autoplay") continue;
        // Past the two switches, each option takes a value, so this test comes before the flag's
        // name is looked at. That is why the message covers both a missing value and an unknown
        // flag at the end.
        if (i + 1 >= args.size()) {
            *error = flag + " needs a value or is not a classic autoplay option";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        std::string bad;
        if (readSeriesOption(flag, value, options, bad)) {
            if (!bad.empty()) {
                *error = bad;
                return std::nullopt;
            }
        } else if (flag == "--mode") {
            if (value != "classic") {
                *error = "--mode here is classic, not '" + value + "'";
                return std::nullopt;
            }
        } else {
            *error = "unknown classic autoplay option '" + flag + "'";
            return std::nullopt;
        }
    }
    return options;
}

int runClassicCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<ClassicOptions> options = parseClassicArguments(args, &error);
    if (!options) {
        err << "ringshot: " << error << '\n';
        return 2;
    }
    Runtime::Options settings;
    settings.seed = options->seed;
    // Declared before the runtime and so destroyed after it: the claim keeps its lock until the
    // runtime has gone down.
    const std::optional<DataFolderClaim> claim =
        DataFolderClaim::forCommand(options->dataDir, DataFolderClaim::Default::none, err);
    if (!claim) return 1;
    settings.dataFolder = claim->folder();
    SceneRegistry registry;
    classic::registerClassicScenes(registry);
    Runtime runtime(settings, registry);
    Debug::setEcho(false);  // the game's developer log would drown the result lines
    classic::ClassicAutoplay autoplay(runtime.world(), runtime.input(), runtime.scenes());
    ClassicSeriesHost series(autoplay, *options, out);
    HostLoop loop(runtime);
    loop.run(series);
    Debug::setEcho(true);
    const int unfinished = series.unfinished();
    if (unfinished > 0) {
        err << "ringshot: " << unfinished << " classic game(s) did not finish within the frame limit\n";
        return 1;
    }
    return 0;
}

}  // namespace ringshot
