#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Runtime.h"

namespace ringshot {

class SceneRegistry;

// `ringshot [--scene NAME] [--data-dir DIR] [--size WxH] [--fullscreen] [--mute] [--seed N] [--frames N]
// [--trace-state] [--leaderboard URL] [--no-vsync] [--uncapped]`: the game in a desktop window, on the wall
// clock.
struct DesktopOptions {
    std::string scene;  // empty: the game from its start
    std::optional<std::string> dataDir;
    int width = 0;  // 0: the size the window had last time, else 1280 x 720
    int height = 0;
    bool fullscreen = false;
    bool mute = false;
    std::optional<std::uint32_t> seed;  // unset: a fresh one per run
    std::int64_t frames = 0;            // quit after this many game frames (0: no limit)
    bool traceState = false;
    bool classic = false;        // --mode classic: the classic mission mode's own scenes
    std::string leaderboardUrl;  // --leaderboard URL: the online leaderboard server to use
    bool vsync = true;           // --no-vsync: swap at once (frames stay capped at the refresh rate)
    bool capped = true;          // --uncapped: no cap either
    std::int64_t virtualGamepadFrame = -1;  // --virtual-gamepad N (see VirtualGamepad); -1: none
};

// Empty (and `error` says why) when the arguments are not a valid windowed run.
std::optional<DesktopOptions> parseDesktopArguments(const std::vector<std::string>& args, std::string* error);

// The scenes the desktop can open: the main flow's (the game's among them), and the renderer's demo
// scene "RenderDemo".
void registerDesktopScenes(SceneRegistry& registry);
// What to load, in order: the named scene after the camera rig it needs (a scene run on its own), or,
// with no name, the start of the game as far as it exists. Empty (and `error` set) for an unknown name.
std::vector<std::string> desktopStartScenes(const SceneRegistry& registry, const std::string& requested,
                                            std::string* error);

// Preference keys of the window's own state, restored at the next start.
inline constexpr const char* kWindowWidthKey = "DESKTOP_WINDOW_WIDTH";
inline constexpr const char* kWindowHeightKey = "DESKTOP_WINDOW_HEIGHT";
inline constexpr const char* kFullscreenKey = "DESKTOP_FULLSCREEN";

// The runtime of a game played on the wall clock (the window's, the headset's) with these options.
Runtime::Options desktopRuntimeOptions(const DesktopOptions& options,
                                       const std::filesystem::path& dataFolder);

// Opens the window, runs frames until the game quits, the window is closed or the desktop menu's
// "Quit" is chosen, and returns the exit code (HostLoop with the DesktopHost): quitting lets the frame
// finish, the preference store is flushed, then the runtime goes down in order.
class DesktopApp {
public:
    explicit DesktopApp(DesktopOptions options) : options_(std::move(options)) {}
    int run(std::ostream& out, std::ostream& err);

private:
    DesktopOptions options_;
};

// Parses and runs; 2 for bad arguments.
int runDesktopCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ringshot
