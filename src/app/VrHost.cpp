/*
 * Runs the game on a VR session for the host loop. start builds the eye renderer, the controllers
 * and the optional window, and has to succeed before begin, which makes the frame loop from them.
 * Each pass then runs one VR frame, with the game frame called from inside it, and afterwards
 * serves the mirror window. Recentring spans the hooks: a gesture becomes a request on the
 * runtime's input, which is taken after the game frame.
 */
#include "app/VrHost.h"

#include <SDL.h>

#include "app/HostLoop.h"
#include "app/Runtime.h"
#include "app/StateTrace.h"
#include "frontend/settings/ComfortDataApply.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/window/Window.h"
#include "platform/xr/VrEyeRenderer.h"
#include "platform/xr/VrFrameLoop.h"
#include "platform/xr/VrInput.h"
#include "platform/xr/VrSession.h"

namespace ringshot {

VrHost::VrHost(std::unique_ptr<VrSession> session, Runtime& runtime, std::ostream& out, std::ostream& err)
    : runtime_(runtime), out_(out), err_(err), session_(std::move(session)) {}

VrHost::~VrHost() {
    // The frame loop was made from the session, the eyes and the controllers, so it goes before
    // them.
    frames_.reset();
    // The backend is taken out while it is still this host's; one installed since by somebody else
    // stays.
    if (runtime_.input().backend() == static_cast<InputBackend*>(controllers_.get()))
        runtime_.input().setBackend(nullptr);
    controllers_.reset();
    eyes_.reset();
    session_.reset();
    window_.reset();
}

VrHost::Start VrHost::start(bool mirror, std::string* error) {
    eyes_ = VrEyeRenderer::create(error);
    if (!eyes_) return Start::NoRenderer;
    if (!session_->open(error)) return Start::NoSession;
    std::string problem;
    controllers_ = VrInput::create(*session_, &problem);
    // Missing controllers do not stop the start: a null backend is installed and beforeFrame
    // returns early.
    if (!controllers_) err_ << "ringshot: no VR controllers: " << problem << "\n";
    runtime_.input().setBackend(controllers_.get());
    if (mirror) {
        Window::Options windowOptions;
        windowOptions.title = "Ringshot (VR mirror)";
        window_ = Window::create(windowOptions, &problem);
        if (!window_) err_ << "ringshot: no mirror window (" << problem << ")\n";
    }
    // This is false both when no mirror was asked for and when its window failed to open.
    eyes_->setCaptureMirror(window_ != nullptr);
    return Start::Ready;
}

void VrHost::begin(HostLoop& loop) {
    // The menus' rectangles are the mirror window's; without one the trace has no buttons on screen.
    if (StateTrace* trace = loop.trace(); trace && window_)
        trace->window(window_->width(), window_->height(), false);
    out_ << "ringshot: VR on " << session_->systemName() << " (" << session_->runtimeName() << ")\n";
    frames_ = std::make_unique<VrFrameLoop>(*session_, *eyes_, controllers_.get(), runtime_.world(),
                                            runtime_.input());
    // The callback holds this host, which owns the session.
    session_->onRecentre().add([this] { recentre_.reset(); });
}

bool VrHost::pass(HostLoop& loop) {
    if (!frames_->frame([&loop] { loop.gameFrame(); })) return false;
    // A quit does not end the passes by itself. The exit is requested once, and passes go on until
    // the frame call above returns false.
    if (loop.quitting() && !exitRequested_) {
        session_->requestExit();  // the runtime answers with STOPPING, then EXITING ends the loop
        exitRequested_ = true;
    }
    if (!window_) return true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            loop.quit();
        else if (window_->handleEvent(event))
            continue;
        else if (loop.overlay().isOpen())
            loop.choose(loop.overlay().handleEvent(event, window_->pointWidth(), window_->pointHeight()));
    }
    // The game can switch the mirror off through the camera; the copy is then not even read back.
    Camera* camera = Camera::main();
    // No main camera counts as mirror on. The frame of this pass has already run, so a change of
    // the capture counts from the next one.
    const bool mirrorOn = !camera || camera->stereoMirrorMode();
    eyes_->setCaptureMirror(mirrorOn);
    std::string error;
    if (mirrorOn && !eyes_->mirrorPicture().rgba.empty() && !window_->present(eyes_->mirrorPicture(), &error))
        err_ << "ringshot: " << error << "\n";
    return true;
}

void VrHost::beforeFrame(HostLoop&) {
    if (!controllers_) return;
    controllers_->setLeftHanded(ComfortDataApply::Data->leftHanded);
    if (controllers_->takeRecentreGesture()) runtime_.input().requestRecentre();
}

void VrHost::afterFrame(HostLoop&) {
    // Taking the request before the apply below lets a new centre reach the rig in the same frame.
    if (runtime_.input().takeRecentreRequest()) recentre_.recentre(frames_->head());
    if (Transform* rig = runtime_.input().trackingSpace())
        recentre_.apply(*rig, ComfortDataApply::Data->seated);
}

void VrHost::overlayOpening(SystemOverlay::Kind kind) {
    // OpenXR has no call for the runtime's own menus: the game's overlay stands in for them.
    Debug::Log(kind == SystemOverlay::Kind::QuitDialog ? "VR: quit dialog requested; showing the game's own"
                                                       : "VR: global menu requested; showing the game's own");
}

void VrHost::finish(HostLoop&) {
    if (session_->wasLost()) out_ << "ringshot: the VR session was lost; quitting\n";
    const VrFrameLoop::Stats& stats = frames_->stats();
    // The period is in nanoseconds, so dividing by 1e6 gives milliseconds: 11111111 prints as
    // 11.1111.
    out_ << "ringshot: " << stats.frames << " VR frames, slowest " << stats.maxFrameSeconds * 1000.0
         << " ms of " << static_cast<double>(stats.period) / 1e6 << " ms\n";
}

}  // namespace ringshot
