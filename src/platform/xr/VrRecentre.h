#pragma once

#include "platform/xr/VrConventions.h"

namespace ringshot {

class Transform;

// The game's own recentring of the headset's view, and the seated height, as a pose of the
// tracking-space node (the camera rig's root). Recentring turns and shifts the rig so that the head as
// it is now faces the world's forward from above the centre of the ring; standing, the height stays
// as the runtime's space gives it. Seated brings the ring's centre to the eyes as they were at the last
// recentre (choosing seated recentres), wherever the runtime put its origin: a player who sits down
// after starting, or who started seated, gets the ring at the eyes. With neither the rig stays where
// the scene put it, as before.
class VrRecentre {
public:
    // `head` is the head's pose in tracking space.
    void recentre(const VrPose& head);
    // The runtime recentred its own space: the game's offset would now turn the view a second time.
    void reset() {
        offset_ = VrPose{};
        eyeLevel_ = 0.0f;
    }

    VrPose rigPose(bool seated) const;
    // Puts rigPose on the node, touching it only when the pose differs.
    void apply(Transform& trackingSpace, bool seated) const;

private:
    VrPose offset_;
    float eyeLevel_ = 0.0f;  // the head's height in tracking space at the last recentre
};

}  // namespace ringshot
