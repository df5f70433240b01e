/*
 * Runs one VR frame at a time, tying session, input, game and eye renderer together. frame()
 * handles events first, then waits for the runtime's timing and uses its predicted display time
 * for the controllers, the head, the views and the end of the frame. The game's frame runs between
 * input and drawing, so the picture shows what it just did. The views are located after it, later
 * than the head pose the game saw.
 */
#include "platform/xr/VrFrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/xr/VrEyeRenderer.h"
#include "platform/xr/VrInput.h"
#include "platform/xr/VrSession.h"

namespace ringshot {

namespace {

// While the session is not running no frames are due; the runtime is asked again after this long.
constexpr std::chrono::milliseconds kIdlePoll{5};

}  // namespace

VrFrameLoop::VrFrameLoop(VrSession& session, VrEyeRenderer& eyes, VrInput* input, World& world,
                         InputState& inputState)
    : session_(session), eyes_(eyes), input_(input), world_(world), inputState_(inputState) {}

// A child of the tracking-space node takes the pose as it is and so follows later moves of that
// node; the other two cases fix a world pose for now.
void VrFrameLoop::place(Transform& node, Transform* trackingSpace, const VrPose& pose) {
    if (trackingSpace && node.parent() == trackingSpace) {
        node.setLocalPosition(pose.position);
        node.setLocalRotation(pose.rotation);
    } else if (trackingSpace) {
        node.setPosition(trackingSpace->TransformPoint(pose.position));
        node.setRotation(trackingSpace->rotation() * pose.rotation);
    } else {
        node.setPosition(pose.position);
        node.setRotation(pose.rotation);
    }
}

// False comes back only when the session is over. Other failures give up this pass and return
// true, so the caller keeps calling.
bool VrFrameLoop::frame(const std::function<void()>& gameFrame) {
    session_.pollEvents();
    if (session_.isOver()) {
        eyes_.destroySwapchains();
        return false;
    }
    if (!session_.isRunning()) {
        std::this_thread::sleep_for(kIdlePoll);
        return true;
    }
    if (!eyes_.hasSwapchains() &&
        !eyes_.createSwapchains(session_.session(), session_.viewConfigurations())) {
        // Puts the failure through the session's usual error check, then asks to leave. The end
        // arrives as events, so the loop goes on until isOver() says so.
        session_.check(XR_ERROR_RUNTIME_FAILURE, "swapchain creation");
        session_.requestExit();
        return true;
    }

    VrSession::FrameTiming timing;
    if (!session_.waitFrame(&timing)) {
        session_.pollEvents();  // a lost session says so in its events
        return !session_.isOver();
    }
    const auto start = std::chrono::steady_clock::now();
    stats_.period = timing.predictedDisplayPeriod;
    if (input_) input_->sync(timing.predictedDisplayTime);
    Camera* camera = &world_ == &World::current() ? Camera::main() : nullptr;
    // The head is located first, so head_ is updated even when there is no camera to put it on.
    if (session_.locateHead(timing.predictedDisplayTime, &head_) && camera)
        place(*camera->transform(), inputState_.trackingSpace(), head_);
    if (gameFrame) gameFrame();

    // The game's frame has already run by now, so a refused begin loses a picture but no game
    // time.
    if (!session_.beginFrame()) return true;
    bool drawn = false;
    double renderSeconds = 0;
    if (timing.shouldRender && session_.locateViews(timing.predictedDisplayTime, &views_)) {
        const auto renderStart = std::chrono::steady_clock::now();
        drawn = eyes_.render(world_, inputState_.trackingSpace(), views_, &projection_);
        renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - renderStart).count();
    }
    XrCompositionLayerProjection layer{XR_TYPE_COMPOSITION_LAYER_PROJECTION};
    layer.space = session_.trackingSpace();
    // When rendering was skipped, projection_ may still hold the last frame's views. The layer
    // count of 0 given to endFrame() then keeps them from being shown.
    layer.viewCount = static_cast<std::uint32_t>(projection_.size());
    layer.views = projection_.data();
    const XrCompositionLayerBaseHeader* layers[] = {
        reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer)};
    if (session_.endFrame(timing.predictedDisplayTime, layers, drawn ? 1u : 0u)) {
        ++stats_.frames;
        if (drawn) ++stats_.renderedFrames;
    }
    // The clock started after waitFrame(), so the runtime's pacing is not counted, but waits for a
    // swapchain image are.
    stats_.frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stats_.renderSeconds = renderSeconds;
    stats_.maxFrameSeconds = std::max(stats_.maxFrameSeconds, stats_.frameSeconds);
    return true;
}

}  // namespace ringshot
