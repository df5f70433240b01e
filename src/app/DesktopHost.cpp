#include "app/DesktopHost.h"

#include <SDL.h>

#include "app/DesktopApp.h"
#include "app/HostLoop.h"
#include "app/Runtime.h"
#include "app/StateTrace.h"
#include "frontend/settings/ComfortDataApply.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowPresenter.h"

namespace ringshot {

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr int kMaxSide = 8192;

bool pressed(const SDL_Event& event, SDL_Scancode code) {
    return event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.scancode == code;
}

}  // namespace

std::unique_ptr<DesktopHost> DesktopHost::open(Runtime& runtime, const DesktopOptions& options, bool quiet,
                                               std::ostream& err) {
    PreferenceStore& preferences = runtime.preferences();
    Window::Options windowOptions;
    windowOptions.width = options.width ? options.width : preferences.GetInt(kWindowWidthKey, kDefaultWidth);
    windowOptions.height =
        options.height ? options.height : preferences.GetInt(kWindowHeightKey, kDefaultHeight);
    if (windowOptions.width < 1 || windowOptions.width > kMaxSide || windowOptions.height < 1 ||
        windowOptions.height > kMaxSide) {
        windowOptions.width = kDefaultWidth;
        windowOptions.height = kDefaultHeight;
    }
    windowOptions.fullscreen = options.fullscreen || preferences.GetInt(kFullscreenKey, 0) != 0;
    windowOptions.openGl = true;
    std::string error;
    std::unique_ptr<DesktopHost> host(new DesktopHost(runtime, err));
    host->window_ = Window::create(windowOptions, &error);
    if (!host->window_) {
        if (!quiet) err << "ringshot: " << error << "\n";
        return nullptr;
    }
    host->presenter_ = WindowPresenter::create(*host->window_, {options.vsync, options.capped}, &error);
    if (!host->presenter_) {
        if (!quiet) err << "ringshot: no OpenGL 3.3 renderer: " << error << "\n";
        return nullptr;
    }
    host->backend_.setViewportSize(host->window_->pointWidth(), host->window_->pointHeight());
    runtime.input().setBackend(&host->backend_);
    if (options.virtualGamepadFrame >= 0) host->gamepad_.emplace(options.virtualGamepadFrame);
    return host;
}

DesktopHost::DesktopHost(Runtime& runtime, std::ostream& err) : runtime_(runtime), err_(err) {}

DesktopHost::~DesktopHost() {
    // A run that ended before the loop (a scene that could not be built) leaves the backend installed.
    // The members go in the order that SDL needs: the pad and the input backend before the window.
    if (runtime_.input().backend() == &backend_) runtime_.input().setBackend(nullptr);
}

void DesktopHost::begin(HostLoop& loop) {
    if (StateTrace* trace = loop.trace())
        trace->window(window_->width(), window_->height(), window_->isFullscreen());
    last_ = std::chrono::steady_clock::now();
}

void DesktopHost::rememberWindow(HostLoop& loop) {
    if (StateTrace* trace = loop.trace())
        trace->window(window_->width(), window_->height(), window_->isFullscreen());
    PreferenceStore& preferences = runtime_.preferences();
    preferences.SetInt(kFullscreenKey, window_->isFullscreen() ? 1 : 0);
    // The windowed size is what comes back next time; a fullscreen size is the display's.
    if (!window_->isFullscreen()) {
        preferences.SetInt(kWindowWidthKey, window_->pointWidth());
        preferences.SetInt(kWindowHeightKey, window_->pointHeight());
    }
}

void DesktopHost::resized(HostLoop& loop) {
    backend_.setViewportSize(window_->pointWidth(), window_->pointHeight());
    if (!presenter_->resize())
        err_ << "ringshot: cannot draw at " << window_->width() << "x" << window_->height() << "\n";
    rememberWindow(loop);
}

bool DesktopHost::pass(HostLoop& loop) {
    if (gamepad_) gamepad_->beforeFrame(loop.frames());
    SystemOverlay& overlay = loop.overlay();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Destroyed by another program (a close that does not ask first): ended as a closed window.
        if (event.type == SDL_QUIT || window_->destroyedBy(event)) {
            loop.quit();
            continue;
        }
        // A minimised window suspends the game under the system menu, as a headset's system UI does:
        // otherwise the game runs on unseen, its held pieces shooting themselves and costing lives.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED &&
            event.window.windowID == window_->id() && !overlay.isOpen()) {
            loop.openOverlay(SystemOverlay::Kind::GlobalMenu);
            continue;
        }
        if (window_->handleEvent(event)) {
            resized(loop);
            continue;
        }
        if (pressed(event, SDL_SCANCODE_F11)) {
            if (window_->toggleFullscreen()) resized(loop);
            continue;
        }
        // While a name is typed, R is a letter of it.
        if (pressed(event, SDL_SCANCODE_R) && !overlay.isOpen() && !runtime_.input().textEntryWanted()) {
            runtime_.input().requestRecentre();
            continue;
        }
        if (pressed(event, SDL_SCANCODE_TAB)) {
            window_->setRelativeMouse(!window_->relativeMouse());
            backend_.setRelativeMode(window_->relativeMouse());
            continue;
        }
        if (!overlay.isOpen()) {
            backend_.handleEvent(event);
            continue;
        }
        loop.choose(overlay.handleEvent(event, window_->pointWidth(), window_->pointHeight()));
    }
    // X errors can tell of the destroyed window before its report comes.
    if (window_->destroyedFromOutside()) loop.quit();
    if (loop.quitting()) return true;

    const auto now = std::chrono::steady_clock::now();
    elapsed_ = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    loop.gameFrame();
    // The frame that ended the game is not drawn.
    if (loop.quitting()) return true;

    Renderer& renderer = presenter_->renderer();
    presenter_->renderFrame(runtime_.world());
    StateTrace* trace = loop.trace();
    if (trace) trace->afterRender(runtime_.world(), renderer);
    presenter_->present();
    if (trace && !announced_) {
        trace->note("ready", std::to_string(window_->width()) + "x" + std::to_string(window_->height()));
        announced_ = true;
    }
    return true;
}

void DesktopHost::beforeFrame(HostLoop&) {
    backend_.advance(elapsed_);
    backend_.setLeftHanded(ComfortDataApply::Data->leftHanded);
}

void DesktopHost::afterFrame(HostLoop&) {
    // On the desktop the view is the mouse look: recentring levels it and turns it forward.
    if (runtime_.input().takeRecentreRequest()) backend_.setLook(0.0f, 0.0f);
}

void DesktopHost::suspendedFrame(HostLoop&) {
    // While the desktop's menu is up the game is suspended, as a headset suspends the app under its
    // system UI: no frames run, and the wall clock's longest frame bounds the step when it resumes. The
    // overlay reads the window's events (pass()).
}

void DesktopHost::overlayOpening(SystemOverlay::Kind) {
    backend_.releaseAll();
}

}  // namespace ringshot
