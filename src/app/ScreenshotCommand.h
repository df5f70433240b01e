#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ringshot {

class SceneRegistry;
class World;

// `ringshot --screenshot FILE.png [--frames N] [--scene NAME | --screen NAME] [--data-dir DIR] [--size WxH]
// [--msaa N]`: builds a scene
// into a fresh world, runs N frames of it (fixed 1/72 s steps) drawing each one off-screen, and writes
// the last picture as a PNG. No window is opened. Without --frames a demo scene draws one frame and a
// game scene ScreenshotOptions::kSceneFrames.
struct ScreenshotOptions {
    // A scene of the game is drawn as it looks once it has opened: its deferred pieces built, its
    // first animations (a lesson's start, the result panels' switch in) played.
    static constexpr int kSceneFrames = 45;

    std::string output;
    int frames = 0;     // 0: one frame of a demo scene, kSceneFrames of a game scene
    std::string scene;  // empty: the builder's default scene
    // A screen of GalleryScreens, brought into its state; the picture is drawn `frames` frames later
    // (one frame when not given).
    std::string screen;
    // Where the runtime keeps what it saves; empty: in memory.
    std::string dataDir;
    int width = 1280;
    int height = 720;
    int samples = 1;
};

// Builds the named scene's objects into the world (the world is current); false for an unknown name.
using ScreenshotSceneBuilder = std::function<bool(World& world, const std::string& scene)>;

// Empty (and `error` says why) when the arguments are not a valid screenshot command.
std::optional<ScreenshotOptions> parseScreenshotArguments(const std::vector<std::string>& args,
                                                          std::string* error);

// Returns the process exit code: 0 when the picture was written, 1 when it could not be made, 2 for
// bad arguments.
int runScreenshotCommand(const std::vector<std::string>& args, const ScreenshotSceneBuilder& builder,
                         std::ostream& out, std::ostream& err);
int runScreenshot(const ScreenshotOptions& options, const ScreenshotSceneBuilder& builder, std::ostream& out,
                  std::ostream& err);
// For a world someone else owns and has already filled (a runtime with its scenes loaded): runs
// `options.frames` frames with `step` (the world's own frame when empty), drawing each one, and writes
// the last picture. The world must be the current one.
int runScreenshotFrames(World& world, const std::function<void()>& step, const ScreenshotOptions& options,
                        std::ostream& out, std::ostream& err);

// What `ringshot --screenshot` runs: the demo scenes ("RenderDemo", "RenderDemo/SKIN", the empty name)
// are built into a bare world; every other name is a registered scene of the game or the main flow,
// loaded through a headless runtime (fixed frames, in-memory preferences, silent audio, no input). A
// scene other than "MainCamera" comes with "MainCamera" loaded first unless it brings its own camera
// rig ("Logo"), so "GameStage" shows a game from the player's place.
int runScreenshotSceneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runScreenshotScene(const ScreenshotOptions& options, std::ostream& out, std::ostream& err);
// The --screen form: a runtime (saving into the data folder when one is given) with the screen's
// scenes, brought into its state.
int runScreenshotScreen(const ScreenshotOptions& options, std::ostream& out, std::ostream& err);
// The scenes `runScreenshotScene` can load besides the demo ones.
void registerScreenshotScenes(SceneRegistry& registry);
// The scenes loaded, in order, to show `scene` (empty when the registry does not know it).
std::vector<std::string> screenshotSceneStack(const SceneRegistry& registry, const std::string& scene);

// The renderer's own demo scene "RenderDemo" (also the empty name): the ring of blocks around the player
// in every block skin and colour, with 3-D text, a screen-space panel with two gauges and a label, a
// line and a spot light. "RenderDemo/NAME" shows the ring in the one skin NAME, as a game would.
bool buildRenderDemoScene(World& world, const std::string& scene);

}  // namespace ringshot
