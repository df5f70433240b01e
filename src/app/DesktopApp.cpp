#include "app/DesktopApp.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <random>
#include <thread>

#include "app/DataFolderClaim.h"
#include "app/DesktopDemoScene.h"
#include "app/MainFlowScenes.h"
#include "app/ModeRegistries.h"
#include "app/PrototypeScenes.h"
#include "app/Runtime.h"
#include "app/StartFailureScene.h"
#include "app/StateTrace.h"
#include "app/SystemOverlay.h"
#include "app/VirtualGamepad.h"
#include "classic/scenes/ClassicScenes.h"
#include "frontend/settings/ComfortDataApply.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneBuildContext.h"
#include "platform/window/SdlInputBackend.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPresenter.h"

namespace ringshot {

namespace {

constexpr const char* kDemoScene = "RenderDemo";
constexpr const char* kCameraScene = "MainCamera";
constexpr const char* kGameScene = "GameStage";
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr int kMaxSide = 8192;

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
        if (flag == "--mode" && i + 1 < args.size() && args[i + 1] == "classic") {
            options.classic = true;
            ++i;
            continue;
        }
        const bool takesValue = flag == "--scene" || flag == "--data-dir" || flag == "--size" ||
                                flag == "--seed" || flag == "--frames" || flag == "--leaderboard" ||
                                flag == "--virtual-gamepad";
        if (!takesValue) return fail("unknown option '" + flag + "' (see --help)");
        if (i + 1 >= args.size()) return fail(flag + " needs a value");
        const std::string& value = args[++i];
        if (flag == "--scene") {
            if (value.empty()) return fail("--scene needs a scene name");
            options.scene = value;
        } else if (flag == "--data-dir") {
            options.dataDir = value;
        } else if (flag == "--size") {
            const std::size_t x = value.find('x');
            if (x == std::string::npos || !parseNumber(value.substr(0, x), &options.width) ||
                !parseNumber(value.substr(x + 1), &options.height) || options.width < 1 ||
                options.height < 1 || options.width > kMaxSide || options.height > kMaxSide)
                return fail("--size takes WIDTHxHEIGHT (1 to " + std::to_string(kMaxSide) + "), not '" +
                            value + "'");
        } else if (flag == "--seed") {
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

std::vector<std::string> desktopStartScenes(const SceneRegistry& registry, const std::string& requested,
                                            std::string* error) {
    const bool haveRig = registry.contains(kCameraScene);
    if (!requested.empty()) {
        if (!registry.contains(requested)) {
            if (error) {
                std::string names;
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

int DesktopApp::run(std::ostream& out, std::ostream& err) {
    // The classic mode has scenes of its own (one of them also named "Tutorial") and its own start; the
    // run can go from either mode to the other (ModeRegistries).
    ModeRegistries modes;
    std::string error;
    const ModeRegistries::Start start = modes.start(options_.scene, options_.classic, &error);
    std::vector<std::string> scenes = start.scenes;
    SceneRegistry& registry = *start.registry;
    if (scenes.empty()) {
        err << "ringshot: " << error << "\n";
        return 2;
    }

    Camera::setFlatScreen(true);
    Runtime::Options runtimeOptions;
    runtimeOptions.fixedFrame = 0;  // the wall clock
    runtimeOptions.soundDevice = !options_.mute;
    runtimeOptions.seed = options_.seed ? *options_.seed : std::random_device{}();
    const std::optional<DataFolderClaim> claim =
        DataFolderClaim::forCommand(options_.dataDir, DataFolderClaim::Default::playerFolder, err, &error);
    // Without its folder the game does not play: the window shows why, then the game ends (non-zero).
    const bool cannotStart = !claim;
    if (cannotStart) {
        // Without a display there is no window to show it in: the line is all there is.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return 1;
        StartFailureScene::registerIn(registry, error);
        scenes = {StartFailureScene::kName};
        runtimeOptions.soundDevice = false;
    }
    runtimeOptions.dataFolder = claim ? claim->folder() : std::filesystem::path();
    runtimeOptions.leaderboardUrl = options_.leaderboardUrl;
    Runtime runtime(runtimeOptions, registry);
    PreferenceStore& preferences = runtime.preferences();

    Window::Options windowOptions;
    windowOptions.width =
        options_.width ? options_.width : preferences.GetInt(kWindowWidthKey, kDefaultWidth);
    windowOptions.height =
        options_.height ? options_.height : preferences.GetInt(kWindowHeightKey, kDefaultHeight);
    if (windowOptions.width < 1 || windowOptions.width > kMaxSide || windowOptions.height < 1 ||
        windowOptions.height > kMaxSide) {
        windowOptions.width = kDefaultWidth;
        windowOptions.height = kDefaultHeight;
    }
    windowOptions.fullscreen = options_.fullscreen || preferences.GetInt(kFullscreenKey, 0) != 0;
    windowOptions.openGl = true;
    std::unique_ptr<Window> window = Window::create(windowOptions, &error);
    if (!window) {
        if (!cannotStart) err << "ringshot: " << error << "\n";  // else the reason to end is said already
        return 1;
    }
    std::unique_ptr<WindowPresenter> presenter =
        WindowPresenter::create(*window, {options_.vsync, options_.capped}, &error);
    if (!presenter) {
        if (!cannotStart) err << "ringshot: no OpenGL 3.3 renderer: " << error << "\n";
        return 1;
    }
    Renderer* renderer = &presenter->renderer();

    SdlInputBackend backend;
    backend.setViewportSize(window->pointWidth(), window->pointHeight());
    runtime.input().setBackend(&backend);
    std::optional<StateTrace> trace;
    if (options_.traceState) trace.emplace(out);

    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (!runtime.scenes()
                 .LoadScene(scenes[i], i == 0 ? LoadSceneMode::Single : LoadSceneMode::Additive)
                 .IsValid()) {
            err << "ringshot: the scene '" << scenes[i] << "' could not be built\n";
            runtime.input().setBackend(nullptr);
            return 1;
        }

    const auto rememberWindow = [&] {
        if (trace) trace->window(window->width(), window->height(), window->isFullscreen());
        preferences.SetInt(kFullscreenKey, window->isFullscreen() ? 1 : 0);
        // The windowed size is what comes back next time; a fullscreen size is the display's.
        if (!window->isFullscreen()) {
            preferences.SetInt(kWindowWidthKey, window->pointWidth());
            preferences.SetInt(kWindowHeightKey, window->pointHeight());
        }
    };
    const auto resized = [&] {
        backend.setViewportSize(window->pointWidth(), window->pointHeight());
        if (!presenter->resize())
            err << "ringshot: cannot draw at " << window->width() << "x" << window->height() << "\n";
        rememberWindow();
    };
    if (trace) trace->window(window->width(), window->height(), window->isFullscreen());

    SystemOverlay overlay;
    std::optional<VirtualGamepad> gamepad;
    if (options_.virtualGamepadFrame >= 0) gamepad.emplace(options_.virtualGamepadFrame);
    bool quit = false;
    bool announced = false;
    std::int64_t frames = 0;
    auto last = std::chrono::steady_clock::now();
    while (!quit) {
        if (gamepad) gamepad->beforeFrame(frames);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                quit = true;
                continue;
            }
            if (window->handleEvent(event)) {
                resized();
                continue;
            }
            if (event.type == SDL_KEYDOWN && !event.key.repeat &&
                event.key.keysym.scancode == SDL_SCANCODE_F11) {
                if (window->toggleFullscreen()) resized();
                continue;
            }
            // While a name is typed, R is a letter of it.
            if (event.type == SDL_KEYDOWN && !event.key.repeat &&
                event.key.keysym.scancode == SDL_SCANCODE_R && !overlay.isOpen() &&
                !runtime.input().textEntryWanted()) {
                runtime.input().requestRecentre();
                continue;
            }
            if (event.type == SDL_KEYDOWN && !event.key.repeat &&
                event.key.keysym.scancode == SDL_SCANCODE_TAB) {
                window->setRelativeMouse(!window->relativeMouse());
                backend.setRelativeMode(window->relativeMouse());
                continue;
            }
            if (!overlay.isOpen()) {
                backend.handleEvent(event);
                continue;
            }
            switch (overlay.handleEvent(event, window->pointWidth(), window->pointHeight())) {
                case SystemOverlay::Choice::None:
                    break;
                case SystemOverlay::Choice::Resume:
                    if (trace) trace->note("overlay", "Resume");
                    overlay.close();
                    break;
                case SystemOverlay::Choice::Quit:
                    if (trace) trace->note("overlay", "Quit");
                    quit = true;
                    break;
            }
        }
        if (quit) break;

        const auto now = std::chrono::steady_clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        // While the desktop's menu is up the game is suspended, as a headset suspends the app under its
        // system UI: no frames run, and the wall clock's longest frame bounds the step when it resumes.
        if (!overlay.isOpen()) {
            backend.advance(elapsed);
            backend.setLeftHanded(ComfortDataApply::Data->leftHanded);
            const bool running = runtime.step();
            // On the desktop the view is the mouse look: recentring levels it and turns it forward.
            if (runtime.input().takeRecentreRequest()) backend.setLook(0.0f, 0.0f);
            ++frames;
            if (trace) trace->afterFrame(runtime.world(), runtime.input(), &runtime.scenes());
            if (!running || (options_.frames > 0 && frames >= options_.frames)) break;
            const bool quitDialog = runtime.input().takeQuitDialogRequest();
            const bool globalMenu = runtime.input().takeGlobalMenuRequest();
            if (quitDialog || globalMenu) {
                overlay.open(quitDialog ? SystemOverlay::Kind::QuitDialog : SystemOverlay::Kind::GlobalMenu);
                backend.releaseAll();
                if (trace) trace->note("overlay", quitDialog ? "open QuitDialog" : "open GlobalMenu");
            }
        }

        renderer->renderFrame(runtime.world());
        if (trace) trace->afterRender(runtime.world(), *renderer);
        presenter->present();
        if (trace && !announced) {
            trace->note("ready", std::to_string(window->width()) + "x" + std::to_string(window->height()));
            announced = true;
        }
    }

    overlay.close();
    runtime.input().setBackend(nullptr);
    if (trace) trace->finalSaves();
    if (trace) trace->note("quit", std::to_string(frames) + " frames");
    return cannotStart ? 1 : 0;
}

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
