#pragma once

#include <openxr/openxr.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/xr/VrConventions.h"

namespace ringshot {

class InputState;
class Transform;
class VrEyeRenderer;
class VrInput;
class VrSession;
class World;

// The VR frame, the standard way: poll the runtime's events; then, while the session runs, wait for the
// frame, read the controllers and the head at its predicted display time, put the head on the main
// camera, run the game's frame, begin the frame, draw both views (when the runtime says to render),
// and end the frame (always, with no layers when nothing was drawn).
//
// Nothing here blocks but xrWaitFrame (the runtime's pacing) and the swapchain image wait; the game's
// frame and the two views are the CPU work that has to fit in the predicted period (stats()).
class VrFrameLoop {
public:
    struct Stats {
        std::int64_t frames = 0;          // frames ended
        std::int64_t renderedFrames = 0;  // of those, with the views drawn
        XrDuration period = 0;            // the runtime's last predicted display period
        double frameSeconds = 0;          // CPU time of the last frame from its wait to its end
        double renderSeconds = 0;         // of that, drawing both views
        double maxFrameSeconds = 0;
    };

    // `input` may be null (no controllers). All of these must outlive the loop.
    VrFrameLoop(VrSession& session, VrEyeRenderer& eyes, VrInput* input, World& world,
                InputState& inputState);

    // One pass (see above). `gameFrame` runs the game's frame; it may be empty. Returns false once the
    // session is over (exited or lost).
    bool frame(const std::function<void()>& gameFrame);

    const Stats& stats() const { return stats_; }
    // The head pose put on the camera in the last frame, in tracking space.
    const VrPose& head() const { return head_; }

    // Puts a tracking-space pose on a node: as its local pose when the tracking-space node is its
    // parent, else through the tracking-space node's world pose (or as a world pose without one).
    static void place(Transform& node, Transform* trackingSpace, const VrPose& pose);

private:
    VrSession& session_;
    VrEyeRenderer& eyes_;
    VrInput* input_;
    World& world_;
    InputState& inputState_;
    Stats stats_;
    VrPose head_;
    std::vector<XrView> views_;
    std::vector<XrCompositionLayerProjectionView> projection_;
};

}  // namespace ringshot
