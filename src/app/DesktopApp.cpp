/*
 * Parses the options of a windowed game and runs it from start to exit code. The run picks a scene
 * registry and start scenes, claims the data folder, builds the runtime on both, opens the window,
 * loads the scenes and hands over to the host loop. A folder that cannot be claimed does not end
 * the run at once where a display is available: the start scenes are replaced by one that shows
 * the reason, and the exit code is 1. The order of the locals in the run matters, as later ones
 * use earlier ones and are destroyed before them.
 */
#include "app/DesktopApp.h"

#include <charconv>
#include <cstdlib>
#include <random>

#include "app/DataFolderClaim.h"
#include "app/DesktopDemoScene.h"
#include "app/DesktopHost.h"
#include "app/HostLoop.h"
#include "app/MainFlowScenes.h"
#include "app/ModeRegistries.h"
#include "app/PrototypeScenes.h"
#include "app/Runtime.h"
#include "app/StartFailureScene.h"
#include "app/StartScenes.h"
#include "app/StateTrace.h"
#include "classic/scenes/ClassicScenes.h"
#include "frontend/settings/ComfortDataApply.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneBuildContext.h"

namespace ringshot {

namespace {

constexpr const char* kDemoScene = "RenderDemo";
constexpr const char* kCameraScene = "MainCamera";
constexpr const char* kGameScene = "GameStage";
constexpr int kMaxSide = 8192;

// Accepts the text only if all of it is a number: empty text, a leading space or plus sign, and a
// number too large for the type all fail. "12x" fails too, but *value is already 12 by then, so a
// caller must drop its options on false, as the parser below does.
template <class T>
bool parseNumber(const std::string& text, T* value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && at == end;
}

const char* usage() {
    return "usage: ringshot [--scene NAME | --prototypes] [--data-dir DIR] [--size WxH] [--fullscreen] "
           "[--mute] "
           "[--seed N] [--frames N] [--trace-state] [--leaderboard URL] [--no-vsync] [--uncapped] "
           "[--virtual-gamepad N]\n";
}

}  // namespace

std::optional<DesktopOptions> parseDesktopArguments(const std::vector<std::string>& args,
                                                    std::string* error) {
    // Lets each error below be a single return statement; the caller may pass null for error.
    auto fail = [&](const std::string& text) -> std::optional<DesktopOptions> {
        if (error) *error = text;
        return std::nullopt;
    };
    DesktopOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (flag == "--mute") {
            options.mute = true;
            continue;
        }
        // Writes the same field as --scene, so the later of the two on the command line wins.
        if (flag == "--prototypes") {
            options.scene = "PrototypeSelect";
            continue;
        }
        if (flag == "--no-vsync") {
            options.vsync = false;
            continue;
        }
        if (flag == "--uncapped") {
            options.capped = false;
            continue;
        }
        if (flag == "--trace-state") {
            options.traceState = true;
            continue;
        }
        // Only "classic" is taken here. Any other value, or none, falls through to the
        // unknown-option error, because --mode is not in the list of options with values below.
        if (flag == "--mode" && i + 1 < args.size() && args[i + 1] == "classic") {
            options.classic = true;
            ++i;
            continue;
        }
        const bool takesValue = flag == "--scene" || flag == "--data-dir" || flag == "--size" ||
                                flag == "--seed" || flag == "--frames" || flag == "--leaderboard" ||
                                flag == "--virtual-gamepad";
        // Comes before the missing-value test, so an unknown flag at the end is reported as
        // unknown and not as lacking a value.
        if (!takesValue) return fail("unknown option '" + flag + "' (see --help)");
        if (i + 1 >= args.size()) return fail(flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--scene") {
            if (value.empty()) return fail("--scene needs a scene name");
            options.scene = value;
        } else if (flag == "--data-dir") {
            options.dataDir = value;
        } else if (flag == "--size") {
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2", which is no number. The npos test must come first, because npos + 1 wraps
            // to 0 and would read the whole text as the height.
            const std::size_t x = value.find('x');
            if (x == std::string::npos || !parseNumber(value.substr(0, x), &options.width) ||
                !parseNumber(value.substr(x + 1), &options.height) || options.width < 1 ||
                options.height < 1 || options.width > kMaxSide || options.height > kMaxSide)
                return fail("--size takes WIDTHxHEIGHT (1 to " + std::to_string(kMaxSide) + "), not '" +
                            value + "'");
        } else if (flag == "--seed") {
            // The unsigned type sets the range: "-1" and "4294967296" both fail to parse.
            std::uint32_t seed = 0;
            if (!parseNumber(value, &seed))
                return fail("--seed takes a whole number from 0 to 4294967295, not '" + value + "'");
            options.seed = seed;
        } else if (flag == "--leaderboard") {
            if (value.empty()) return fail("--leaderboard needs the server's URL");
            options.leaderboardUrl = value;
        } else if (flag == "--frames") {
            if (!parseNumber(value, &options.frames) || options.frames < 1)
                return fail("--frames takes a whole number of at least 1, not '" + value + "'");
        } else if (flag == "--virtual-gamepad") {
            // Frame 0 is valid, which is why the option's default for no gamepad is -1.
            if (!parseNumber(value, &options.virtualGamepadFrame) || options.virtualGamepadFrame < 0)
                return fail("--virtual-gamepad takes a frame number, not '" + value + "'");
        }
    }
    return options;
}

void registerDesktopScenes(SceneRegistry& registry) {
    registerMainFlowScenes(registry);
    registerPrototypeScenes(registry);
    registry.add(kDemoScene, [](SceneBuildContext& context) { buildDesktopDemoScene(context.world()); });
}

// Decides from what the registry holds. With no name the choice is the logo, then the camera rig
// with the game stage, then the demo, so a registry lacking the main flow still gets a start. The
// rig comes first in the list because the list is in loading order.
std::vector<std::string> desktopStartScenes(const SceneRegistry& registry, const std::string& requested,
                                            std::string* error) {
    const bool haveRig = registry.contains(kCameraScene);
    if (!requested.empty()) {
        if (!registry.contains(requested)) {
            if (error) {
                std::string names;
                // Lists the known names in the message, with a comma before each but the first.
                for (const std::string& name : registry.names()) names += (names.empty() ? "" : ", ") + name;
                *error = "unknown scene '" + requested + "' (scenes: " + names + ")";
            }
            return {};
        }
        // A screen run on its own still needs the player's head and hands; the demo brings its own camera.
        if (haveRig && requested != kCameraScene && requested != kDemoScene) return {kCameraScene, requested};
        return {requested};
    }
    // The logo starts the main flow, which loads the camera rig and every screen itself.
    if (registry.contains(kLogoScene)) return {std::string(kLogoScene)};
    if (haveRig && registry.contains(kGameScene)) return {kCameraScene, kGameScene};
    return {kDemoScene};
}

Runtime::Options desktopRuntimeOptions(const DesktopOptions& options,
                                       const std::filesystem::path& dataFolder) {
    Runtime::Options runtimeOptions;
    runtimeOptions.fixedFrame = 0;  // the wall clock
    runtimeOptions.soundDevice = !options.mute;
    // Tests whether a seed was given, not its value, so "--seed 0" is used as it is and does not
    // draw a random one.
    runtimeOptions.seed = options.seed ? *options.seed : std::random_device{}();
    runtimeOptions.dataFolder = dataFolder;
    runtimeOptions.leaderboardUrl = options.leaderboardUrl;
    return runtimeOptions;
}

int DesktopApp::run(std::ostream& out, std::ostream& err) {
    // The classic mode has scenes of its own (one of them also named "Tutorial") and its own start; the
    // run can go from either mode to the other (ModeRegistries).
    ModeRegistries modes;
    std::string error;
    // The returned registry can be one that modes owns, as the comparison with modes.classic()
    // below shows. modes is therefore declared ahead of the runtime, which keeps working with the
    // registry.
    const ModeRegistries::Start start = modes.start(options_.scene, options_.classic, &error);
    std::vector<std::string> scenes = start.scenes;
    SceneRegistry& registry = *start.registry;
    // No scenes means the request could not be met, which counts as a bad argument. It is settled
    // before the data folder is touched.
    if (scenes.empty()) {
        err << "ringshot: " << error << "\n";
        return 2;
    }

    Camera::setFlatScreen(true);
    // Declared before the runtime so that the folder's lock is released only after the runtime is
    // gone. On failure the reason is already on err, and error holds it for the failure scene.
    const std::optional<DataFolderClaim> claim =
        DataFolderClaim::forCommand(options_.dataDir, DataFolderClaim::Default::playerFolder, err, &error);
    // The folder is also empty when the claim succeeded with a note; that game plays normally but
    // saves nothing. Only a missing claim prevents the start.
    Runtime::Options runtimeOptions =
        desktopRuntimeOptions(options_, claim ? claim->folder() : std::filesystem::path());
    // Without its folder the game does not play: the window shows why, then the game ends (non-zero).
    const bool cannotStart = !claim;
    if (cannotStart) {
        // Without a display there is no window to show it in: the line is all there is.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return 1;
        // Added to the registry before the runtime is built on it, and made the only start scene
        // in place of the requested ones.
        StartFailureScene::registerIn(registry, error);
        scenes = {StartFailureScene::kName};
        runtimeOptions.soundDevice = false;
    }
    Runtime runtime(runtimeOptions, registry);
    // The classic mode has no settings of its own: started on its own it shows the player's comfort
    // choices (the text size among them) as it does when the main flow hands over to it.
    if (start.registry == &modes.classic() && !cannotStart) {
        // Loaded first, then applied. Both steps need the runtime, which was given the data
        // folder, and both come before the start scenes load, so those scenes begin with the
        // choices in force.
        ComfortDataApply::LoadData();
        ComfortDataApply::ApplyData();
    }

    // When the folder cannot be used, the reason to end is said already.
    std::unique_ptr<DesktopHost> host = DesktopHost::open(runtime, options_, cannotStart, err);
    // Opening failed. The host is declared after the runtime it works on, so it is destroyed first
    // on every way out from here.
    if (!host) return 1;
    // Lives outside the loop object because the loop is given its address, or null when no trace
    // was asked for.
    std::optional<StateTrace> trace;
    if (options_.traceState) trace.emplace(out);
    if (!loadStartScenes(runtime, scenes, err)) return 1;
    HostLoop loop(runtime, {options_.frames, trace ? &*trace : nullptr});
    loop.run(*host);
    // Showing the reason in the window is still a failed start, even though the loop ended
    // normally.
    return cannotStart ? 1 : 0;
}

// The usage text follows parse errors only; an unknown scene name is found later, in run, and
// prints its own line with the same exit code 2.
int runDesktopCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<DesktopOptions> options = parseDesktopArguments(args, &error);
    if (!options) {
        err << "ringshot: " << error << "\n" << usage();
        return 2;
    }
    return DesktopApp(std::move(*options)).run(out, err);
}

}  // namespace ringshot
