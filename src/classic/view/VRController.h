#pragma once

#include "classic/board/PuzzleController.h"
#include "platform/render/Material.h"

namespace ringshot {
class GameObject;
}

namespace ringshot::classic {

class PuzzleBlock;

// Gaze grabbing and throwing: the ray runs from the main camera along its forward axis; the primary
// button (or mouse button 0) grabs the aimed block and, on a later press, throws the held one at the
// aimed block. One press does one thing: ButtonFlag holds until the release.
class VRController : public PuzzleController {
public:
    // Where the aiming ray starts ahead of the camera, and how far it reaches from there.
    static constexpr float kRayStart = 1.5f;
    static constexpr float kRayLength = 10.0f;

    bool ThrowFail_Enabled = true;
    MaterialPtr TrailMaterial;
    bool ButtonFlag = false;

    void UpdateControl() override;
    // The block under the gaze (the marker moves to it), or null.
    PuzzleBlock* GetBlock();
    void PickupBlock();
    // False when the throw was refused and the block stays in the hand.
    bool ThrowBlock(PuzzleBlock* handed);
    void EffectCheck(PuzzleBlock* handed);
    void AddTrail(GameObject* go);
    // The aimed block's position code, or (-1, -2) when no block is aimed at.
    POSITION getInputToPosition() override;

    // A reward item waiting in its slot can be grabbed but is no target: a throw at it is a throw at
    // nothing.
    static bool isThrowTarget(const PuzzleBlock* aimed);

private:
    static bool pressBegan();
    static bool pressEnded();
};

}  // namespace ringshot::classic
