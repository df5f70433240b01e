#pragma once

#include "platform/engine/WorldLocal.h"

namespace ringshot {

// The hand the player chose to hold the remote in, for what the game lays out around that hand (the
// queue of upcoming sets starts beside it). The remote itself is put in that hand by the input backends.
class Handedness {
public:
    static bool left() { return _left; }
    static void setLeft(bool left) { _left = left; }
    // x mirrored for a left-handed player; as it is for a right-handed one.
    static float side(float x) { return _left ? -x : x; }

private:
    static inline WorldLocal<bool> _left{false};
};

}  // namespace ringshot
