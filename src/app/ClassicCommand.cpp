#include "app/ClassicCommand.h"

#include <algorithm>

#include "app/DataFolderClaim.h"
#include "app/Runtime.h"
#include "classic/bot/ClassicAutoplay.h"
#include "classic/scenes/ClassicScenes.h"
#include "platform/engine/Debug.h"

namespace ringshot {

namespace {

bool has(const std::vector<std::string>& args, const char* flag) {
    return std::find(args.begin(), args.end(), flag) != args.end();
}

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
    const std::optional<DataFolderClaim> claim =
        DataFolderClaim::forCommand(options->dataDir, DataFolderClaim::Default::none, err);
    if (!claim) return 1;
    settings.dataFolder = claim->folder();
    SceneRegistry registry;
    classic::registerClassicScenes(registry);
    Runtime runtime(settings, registry);
    Debug::setEcho(false);  // the game's developer log would drown the result lines
    classic::ClassicAutoplay autoplay(runtime.world(), runtime.input(), runtime.scenes());
    int unfinished = 0;
    for (int game = 0; game < options->games; ++game) {
        const classic::ClassicGameResult result =
            autoplay.playGame(options->seed + static_cast<std::uint32_t>(game));
        if (!result.finished) ++unfinished;
        out << result.json() << '\n' << std::flush;
    }
    Debug::setEcho(true);
    if (unfinished > 0) {
        err << "ringshot: " << unfinished << " classic game(s) did not finish within the frame limit\n";
        return 1;
    }
    return 0;
}

}  // namespace ringshot
