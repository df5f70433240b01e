#pragma once

#include <openxr/openxr.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/xr/VrConventions.h"

namespace ringshot {

// The OpenXR instance, the headset system and its session with an OpenGL (EGL) graphics binding, and
// the session's life: the event queue, the session states, the frame calls and the spaces.
//
// States are followed as the runtime sends them: READY begins the session, STOPPING ends it, EXITING
// closes it, LOSS_PENDING drops it (isOver() then, and wasLost()). The frame calls are thin: the frame
// loop (VrFrameLoop) makes them in the standard order.
//
// Tracking space is the runtime's LOCAL space with its origin moved one eye height down, so a head at
// the height LOCAL starts it at is `eyeHeight` above the tracking-space origin, as the camera rig
// assumes (its tracking-space node sits one eye height below the world origin).
class VrSession {
public:
    struct Options {
        std::string applicationName = "Ringshot";
        float eyeHeight = 1.6f;
    };
    struct FrameTiming {
        XrTime predictedDisplayTime = 0;
        XrDuration predictedDisplayPeriod = 0;
        bool shouldRender = false;
    };

    // The instance and the headset. Empty when there is no runtime, no headset or no EGL binding;
    // `error` then says which, in one line.
    static std::unique_ptr<VrSession> create(const Options& options, std::string* error = nullptr);
    ~VrSession();
    VrSession(const VrSession&) = delete;
    VrSession& operator=(const VrSession&) = delete;

    // Makes the session on the EGL context that is current on this thread, with its spaces. Call once.
    bool open(std::string* error = nullptr);

    XrInstance instance() const { return instance_; }
    XrSystemId systemId() const { return system_; }
    XrSession session() const { return session_; }
    XrSpace trackingSpace() const { return trackingSpace_; }
    const std::string& runtimeName() const { return runtimeName_; }
    const std::string& systemName() const { return systemName_; }
    // The recommended size of each view of the primary stereo configuration.
    const std::vector<XrViewConfigurationView>& viewConfigurations() const { return views_; }

    XrSessionState state() const { return state_; }
    // Between xrBeginSession and xrEndSession: frames are due.
    bool isRunning() const { return running_; }
    bool isFocused() const { return state_ == XR_SESSION_STATE_FOCUSED; }
    // The session has exited or was lost; it is destroyed already.
    bool isOver() const { return over_; }
    bool wasLost() const { return lost_; }
    // Every state the session went through, in order.
    const std::vector<XrSessionState>& stateLog() const { return stateLog_; }

    // Drains the runtime's events, follows the states and passes every event on to onEvent.
    void pollEvents();
    Event<const XrEventDataBuffer&>& onEvent() { return onEvent_; }
    // The runtime moved the tracking space (the user recentred). Raised while the events are polled.
    Event<>& onRecentre() { return onRecentre_; }
    // Asks the runtime to end the session (it answers with STOPPING).
    void requestExit();

    bool waitFrame(FrameTiming* timing);
    bool beginFrame();
    bool endFrame(XrTime displayTime, const XrCompositionLayerBaseHeader* const* layers,
                  std::uint32_t layerCount);
    // The views of the primary stereo configuration at a time, in tracking space (runtime axes, as the
    // projection layer takes them back). False when the runtime could not locate them.
    bool locateViews(XrTime time, std::vector<XrView>* views);
    // A space's pose in tracking space, in engine axes. False when its orientation is not valid.
    bool locate(XrSpace space, XrTime time, VrPose* pose) const;
    // The head (the VIEW space) in tracking space.
    bool locateHead(XrTime time, VrPose* pose) const { return locate(viewSpace_, time, pose); }

    // Logs a failed call with the runtime's name for the result; returns whether it succeeded.
    bool check(XrResult result, const char* call) const;
    std::string resultName(XrResult result) const;

private:
    VrSession() = default;
    void enter(XrSessionState state);
    void close();

    Options options_;
    XrInstance instance_ = XR_NULL_HANDLE;
    XrSystemId system_ = XR_NULL_SYSTEM_ID;
    XrSession session_ = XR_NULL_HANDLE;
    XrSpace trackingSpace_ = XR_NULL_HANDLE;
    XrSpace viewSpace_ = XR_NULL_HANDLE;
    std::string runtimeName_;
    std::string systemName_;
    std::vector<XrViewConfigurationView> views_;
    XrSessionState state_ = XR_SESSION_STATE_UNKNOWN;
    std::vector<XrSessionState> stateLog_;
    bool running_ = false;
    bool over_ = false;
    bool lost_ = false;
    Event<const XrEventDataBuffer&> onEvent_;
    Event<> onRecentre_;
};

}  // namespace ringshot
