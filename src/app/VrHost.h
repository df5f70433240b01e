#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/HostStrategy.h"
#include "platform/xr/VrRecentre.h"

namespace ringshot {

class Runtime;
class VrEyeRenderer;
class VrFrameLoop;
class VrInput;
class VrSession;
class Window;

// The host loop's headset: the OpenXR session paces the frames (its frame wait and submit, VrFrameLoop),
// the controllers are the game's input and work the overlay (which stands in for the runtime's own
// menus, as OpenXR has no call for them), and a desktop window mirrors the left eye unless asked not to
// (or the game switches the camera's stereo mirror off). Quitting asks the runtime to end the session
// and passes on until it has.
class VrHost : public HostStrategy {
public:
    enum class Start { Ready, NoRenderer, NoSession };

    VrHost(std::unique_ptr<VrSession> session, Runtime& runtime, std::ostream& out, std::ostream& err);
    ~VrHost() override;
    VrHost(const VrHost&) = delete;
    VrHost& operator=(const VrHost&) = delete;

    // Makes the eye renderer, opens the session on it, installs the controllers as the runtime's input
    // and, with `mirror`, opens the mirror window. NoSession (`error` says why) when the session did not
    // start: the game can then run in the desktop window.
    Start start(bool mirror, std::string* error);

    void begin(HostLoop& loop) override;
    bool pass(HostLoop& loop) override;
    bool windDown() override { return true; }
    void beforeFrame(HostLoop& loop) override;
    void afterFrame(HostLoop& loop) override;
    void overlayOpening(SystemOverlay::Kind kind) override;
    void finish(HostLoop& loop) override;

    VrSession& session() { return *session_; }
    // Null without a mirror window.
    Window* mirrorWindow() { return window_.get(); }

private:
    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<VrSession> session_;
    std::unique_ptr<VrEyeRenderer> eyes_;
    std::unique_ptr<VrInput> controllers_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<VrFrameLoop> frames_;
    VrRecentre recentre_;
    bool exitRequested_ = false;
};

}  // namespace ringshot
