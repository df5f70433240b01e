#include "app/VrCommand.h"

#include <SDL.h>

#include <algorithm>
#include <random>

#include "app/DataFolderClaim.h"
#include "app/DesktopApp.h"
#include "app/ModeRegistries.h"
#include "app/Runtime.h"
#include "app/StateTrace.h"
#include "app/SystemOverlay.h"
#include "frontend/settings/ComfortDataApply.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/window/Window.h"
#include "platform/xr/VrEyeRenderer.h"
#include "platform/xr/VrFrameLoop.h"
#include "platform/xr/VrInput.h"
#include "platform/xr/VrRecentre.h"
#include "platform/xr/VrSession.h"

namespace ringshot {

namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return event;
}

// The overlay reads SDL events; in the headset its controls are the controller's: Back resumes
// (Escape), the trigger or button One chooses (Space), the d-pad moves the selection.
void feedOverlay(SystemOverlay& overlay, const InputState& input, SystemOverlay::Choice* choice) {
    const struct {
        VirtualButton button;
        SDL_Scancode key;
    } map[] = {{VirtualButton::Back, SDL_SCANCODE_ESCAPE},
               {VirtualButton::PrimaryIndexTrigger, SDL_SCANCODE_SPACE},
               {VirtualButton::One, SDL_SCANCODE_SPACE},
               {VirtualButton::DpadUp, SDL_SCANCODE_UP},
               {VirtualButton::DpadDown, SDL_SCANCODE_DOWN}};
    for (const auto& entry : map) {
        if (*choice != SystemOverlay::Choice::None) return;
        if (input.getDown(entry.button))
            *choice = overlay.handleEvent(keyEvent(entry.key, true), 1, 1);
        else if (input.getUp(entry.button))
            *choice = overlay.handleEvent(keyEvent(entry.key, false), 1, 1);
    }
}

}  // namespace

int runVrCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool mirror = true;
    std::vector<std::string> rest;
    for (const std::string& arg : args) {
        if (arg == "--vr") continue;
        if (arg == "--no-mirror") {
            mirror = false;
            continue;
        }
        rest.push_back(arg);
    }
    std::string error;
    std::optional<DesktopOptions> options = parseDesktopArguments(rest, &error);
    if (!options) {
        err << "ringshot: " << error << "\n";
        return 2;
    }

    // The folder is claimed before the headset is woken: a second copy ends here.
    std::optional<DataFolderClaim> claim =
        DataFolderClaim::forCommand(options->dataDir, DataFolderClaim::Default::playerFolder, err);
    if (!claim) return 1;
    std::unique_ptr<VrSession> session = VrSession::create({}, &error);
    if (!session) {
        out << "ringshot: no VR headset (" << error << "); running in desktop mode\n";
        claim.reset();  // the desktop game claims it again
        return runDesktopCommand(rest, out, err);
    }

    // `--vr --mode classic` starts the classic mode, which aims with the head and is made for a headset.
    ModeRegistries modes;
    const ModeRegistries::Start start = modes.start(options->scene, options->classic, &error);
    const std::vector<std::string>& scenes = start.scenes;
    SceneRegistry& registry = *start.registry;
    if (scenes.empty()) {
        err << "ringshot: " << error << "\n";
        return 2;
    }
    Runtime::Options runtimeOptions;
    runtimeOptions.fixedFrame = 0;  // the wall clock, paced by the runtime's xrWaitFrame
    runtimeOptions.soundDevice = !options->mute;
    runtimeOptions.seed = options->seed ? *options->seed : std::random_device{}();
    runtimeOptions.dataFolder = claim->folder();
    runtimeOptions.leaderboardUrl = options->leaderboardUrl;
    auto runtimeOwner = std::make_unique<Runtime>(runtimeOptions, registry);
    Runtime& runtime = *runtimeOwner;

    std::unique_ptr<VrEyeRenderer> eyes = VrEyeRenderer::create(&error);
    if (!eyes) {
        err << "ringshot: no OpenGL 3.3 renderer: " << error << "\n";
        return 1;
    }
    if (!session->open(&error)) {
        out << "ringshot: the VR session could not start (" << error << "); running in desktop mode\n";
        eyes.reset();
        session.reset();
        runtimeOwner.reset();  // its saves are written and the folder freed for the desktop game
        claim.reset();
        return runDesktopCommand(rest, out, err);
    }
    std::unique_ptr<VrInput> controllers = VrInput::create(*session, &error);
    if (!controllers) err << "ringshot: no VR controllers: " << error << "\n";
    runtime.input().setBackend(controllers.get());

    std::unique_ptr<Window> window;
    if (mirror) {
        Window::Options windowOptions;
        windowOptions.title = "Ringshot (VR mirror)";
        window = Window::create(windowOptions, &error);
        if (!window) err << "ringshot: no mirror window (" << error << ")\n";
    }
    eyes->setCaptureMirror(window != nullptr);
    // The menus' rectangles are the mirror window's; without one the trace has no buttons on screen.
    std::optional<StateTrace> trace;
    if (options->traceState) trace.emplace(out);
    if (trace && window) trace->window(window->width(), window->height(), false);

    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (!runtime.scenes()
                 .LoadScene(scenes[i], i == 0 ? LoadSceneMode::Single : LoadSceneMode::Additive)
                 .IsValid()) {
            err << "ringshot: the scene '" << scenes[i] << "' could not be built\n";
            runtime.input().setBackend(nullptr);
            return 1;
        }
    out << "ringshot: VR on " << session->systemName() << " (" << session->runtimeName() << ")\n";

    VrFrameLoop loop(*session, *eyes, controllers.get(), runtime.world(), runtime.input());
    VrRecentre recentre;
    session->onRecentre().add([&recentre] { recentre.reset(); });
    SystemOverlay overlay;
    bool quit = false;
    std::int64_t frames = 0;
    const auto gameFrame = [&] {
        if (overlay.isOpen()) {
            // The game is suspended under the overlay; the input still advances so its edges are fresh.
            runtime.input().beginFrame();
            SystemOverlay::Choice choice = SystemOverlay::Choice::None;
            feedOverlay(overlay, runtime.input(), &choice);
            if (choice == SystemOverlay::Choice::Resume) overlay.close();
            if (choice == SystemOverlay::Choice::Quit) quit = true;
            if (trace && choice == SystemOverlay::Choice::Resume) trace->note("overlay", "Resume");
            if (trace && choice == SystemOverlay::Choice::Quit) trace->note("overlay", "Quit");
            return;
        }
        const ComfortData& comfort = ComfortDataApply::Data;
        if (controllers) {
            controllers->setLeftHanded(comfort.leftHanded);
            if (controllers->takeRecentreGesture()) runtime.input().requestRecentre();
        }
        if (!runtime.step()) quit = true;
        if (trace) trace->afterFrame(runtime.world(), runtime.input(), &runtime.scenes());
        if (runtime.input().takeRecentreRequest()) recentre.recentre(loop.head());
        if (Transform* rig = runtime.input().trackingSpace()) recentre.apply(*rig, comfort.seated);
        ++frames;
        if (options->frames > 0 && frames >= options->frames) quit = true;
        const bool quitDialog = runtime.input().takeQuitDialogRequest();
        const bool globalMenu = runtime.input().takeGlobalMenuRequest();
        if (quitDialog || globalMenu) {
            // OpenXR has no call for the runtime's own menus: the game's overlay stands in for them.
            Debug::Log(quitDialog ? "VR: quit dialog requested; showing the game's own"
                                  : "VR: global menu requested; showing the game's own");
            overlay.open(quitDialog ? SystemOverlay::Kind::QuitDialog : SystemOverlay::Kind::GlobalMenu);
            if (trace) trace->note("overlay", quitDialog ? "open QuitDialog" : "open GlobalMenu");
        }
    };

    bool exitRequested = false;
    while (loop.frame(gameFrame)) {
        if (quit && !exitRequested) {
            session->requestExit();  // the runtime answers with STOPPING, then EXITING ends the loop
            exitRequested = true;
        }
        if (window) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT)
                    quit = true;
                else if (window->handleEvent(event))
                    continue;
                else if (overlay.isOpen()) {
                    const SystemOverlay::Choice choice =
                        overlay.handleEvent(event, window->pointWidth(), window->pointHeight());
                    if (choice == SystemOverlay::Choice::Resume) overlay.close();
                    if (choice == SystemOverlay::Choice::Quit) quit = true;
                }
            }
            // The game can switch the mirror off through the camera; the copy is then not even read back.
            Camera* camera = Camera::main();
            const bool mirrorOn = !camera || camera->stereoMirrorMode();
            eyes->setCaptureMirror(mirrorOn);
            if (mirrorOn && !eyes->mirrorPicture().rgba.empty() &&
                !window->present(eyes->mirrorPicture(), &error))
                err << "ringshot: " << error << "\n";
        }
    }
    if (session->wasLost()) out << "ringshot: the VR session was lost; quitting\n";
    const VrFrameLoop::Stats& stats = loop.stats();
    out << "ringshot: " << stats.frames << " VR frames, slowest " << stats.maxFrameSeconds * 1000.0
        << " ms of " << static_cast<double>(stats.period) / 1e6 << " ms\n";
    overlay.close();
    runtime.input().setBackend(nullptr);
    if (trace) trace->finalSaves();
    if (trace) trace->note("quit", std::to_string(frames) + " frames");
    controllers.reset();
    eyes.reset();
    session.reset();
    return 0;
}

}  // namespace ringshot
