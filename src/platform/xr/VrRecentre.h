#pragma once

#include "platform/xr/VrConventions.h"

namespace ringshot {

class Transform;

// The game's own recentring of the headset's view, and the seated height, as a pose of the
// tracking-space node (the camera rig's root). Recentring turns and shifts the rig so that the head as
// it is now faces the world's forward from above the centre of the ring; the height stays, so the ring
// keeps its place around the player's eyes. Seated lifts the rig by the difference between a standing
// and a seated eye, which brings the ring down to a seated player's eyes. With neither the rig stays
// where the scene put it, as before.
class VrRecentre {
public:
    // About the difference between a standing and a seated adult's eye height.
    static constexpr float kSeatedLift = 0.45f;

    // `head` is the head's pose in tracking space.
    void recentre(const VrPose& head);
    // The runtime recentred its own space: the game's offset would now turn the view a second time.
    void reset() { offset_ = VrPose{}; }

    VrPose rigPose(bool seated) const;
    // Puts rigPose on the node, touching it only when the pose differs.
    void apply(Transform& trackingSpace, bool seated) const;

private:
    VrPose offset_;
};

}  // namespace ringshot
