#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class GameObject;
}

namespace ringshot::classic {

// On a flat screen the mouse aims, not the head, and a block held at a fixed place below the middle
// of the view covers whatever the player aims at in the lower half. There this moves the hand that
// carries the held block aside of the aimed block: low at the player's side, or wherever keeps clear
// of the aim and of the desktop display's panel (see HeldPiecePlacement). It also holds the block
// smaller: at the ring's size, under a metre from the eye, it filled half the window's height. In a
// headset the hand stays where its HeadFollower puts it, at full size. Runs after the follower and
// before the blocks move to the hand.
class FlatScreenHand : public Component {
public:
    Ref<GameObject> aimMarker;  // the selection marker: on the aimed block while it shows
    float distance = 0.85f;     // from the eye, as far as the follower's offset
    float scale = 0.25f;        // of the held block against its size on the ring
    float blockRadius = 0.12f;  // of the held block at that scale, spinning, around its middle
    float aimClearance = 1.1f;  // around the aimed block's middle: the block and its marker

    int executionOrder() const override { return -99; }
    void Update() override;
};

}  // namespace ringshot::classic
