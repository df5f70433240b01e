#pragma once

// The script and the record of the test runtime: a simulated headset (two views, a scripted head pose)
// with a simulated controller, loaded by the real OpenXR loader through XR_RUNTIME_JSON. Tests reach
// the one instance in the loaded runtime library with testRuntimeControl() (TestRuntimeAccess.h).
//
// Poses here are OpenXR poses (right-handed, -Z forward) in the headset's tracker frame, which the
// runtime's LOCAL space equals until a recentre moves it.

#include <openxr/openxr.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ringshot::test {

// The controllers the simulated headset has.
enum class TestDevice : std::uint8_t {
    None,
    RightRemote,  // a right-handed 3-DoF remote (trigger, touchpad, back)
    LeftRemote,
    TouchPair,  // a pair of 6-DoF touch controllers
};

struct SubmittedView {
    XrPosef pose{};
    XrFovf fov{};
    XrSwapchain swapchain = XR_NULL_HANDLE;
    std::uint32_t imageIndex = 0;
    XrRect2Di rect{};
};

struct SubmittedFrame {
    std::uint64_t index = 0;
    XrTime predictedTime = 0;         // what xrWaitFrame predicted for this frame
    XrTime displayTime = 0;           // what xrEndFrame was given
    bool shouldRender = false;        // what xrWaitFrame told the app
    std::vector<XrTime> locateTimes;  // xrLocateViews calls between this frame's wait and end
    std::uint32_t layerCount = 0;
    std::vector<SubmittedView> views;           // of the projection layer
    std::vector<std::uint32_t> centreColors;    // RGBA of each view's image centre when it was released
    std::vector<std::uint32_t> imagesRendered;  // releases of swapchain images within this frame
};

struct TestRuntimeControl {
    // --- script, set by the test ---
    TestDevice device = TestDevice::RightRemote;
    XrPosef head{{0, 0, 0, 1}, {0, 0, 0}};
    XrPosef aim[2] = {{{0, 0, 0, 1}, {-0.2f, -0.3f, -0.3f}},
                      {{0, 0, 0, 1}, {0.2f, -0.3f, -0.3f}}};  // left, right
    // Values of input paths, e.g. "/user/hand/right/input/trigger/click" = 1. Vector inputs take their
    // components as ".../trackpad/x" and ".../trackpad/y". Unset paths read 0.
    std::map<std::string, float> inputs;
    std::uint32_t viewWidth = 64;
    std::uint32_t viewHeight = 64;
    float fovDegrees = 90.0f;  // both axes, symmetric
    float ipd = 0.064f;
    XrDuration period = 13888889;  // 72 Hz
    bool readImageCentres = true;
    bool headsetAvailable = true;  // false: xrGetSystem answers XR_ERROR_FORM_FACTOR_UNAVAILABLE

    // --- record, written by the runtime ---
    std::vector<XrSessionState> states;  // in the order the runtime entered them
    std::vector<SubmittedFrame> frames;  // one per xrEndFrame that succeeded
    std::vector<std::string> errors;     // misuse the runtime saw (call order, unreleased images, ...)
    std::vector<std::string> suggestedProfiles;
    int instancesCreated = 0;
    int sessionsCreated = 0;
    int liveInstances = 0;
    int liveSessions = 0;
    int syncCount = 0;

    // --- commands, carried out at the next call into the runtime that can report them ---
    // Runs the session to STOPPING (through VISIBLE and SYNCHRONIZED), as when the user quits from the
    // system UI.
    void requestStop() { stopRequested = true; }
    // Sends LOSS_PENDING; from then on the session's calls fail with XR_ERROR_SESSION_LOST.
    void loseSession() { lossRequested = true; }
    // The user recentres: LOCAL moves to the head's position and heading, and a reference-space change
    // is sent.
    void recentre() { recentreRequested = true; }
    // The focus goes to the system UI and comes back (FOCUSED -> VISIBLE, or back).
    void setFocused(bool focused) { focusRequest = focused ? 1 : 0; }
    // The device changed (an interaction-profile change is sent).
    void changeDevice(TestDevice next) {
        device = next;
        deviceChanged = true;
    }

    void reset() { *this = TestRuntimeControl{}; }

    bool stopRequested = false;
    bool lossRequested = false;
    bool recentreRequested = false;
    int focusRequest = -1;
    bool deviceChanged = false;
};

}  // namespace ringshot::test
