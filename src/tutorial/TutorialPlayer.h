#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/input/InputBackend.h"

namespace ringshot {

class GameObject;
class PuzzleRTutorialSystem;

// A built-in player for the tutorial, as a person with a tracked remote in the right hand plays it:
// it follows what the scene shows. A swipe hint makes it turn the piece; a press hint makes it sweep
// the remote to the lowest marked cell of the last column that is still empty and pull the trigger
// once the landing preview is there; on the imitation menus it points at the button marked by the
// arrow and clicks. It acts only through the input it reports.
class TutorialPlayer : public InputBackend {
public:
    void poll(RawInput& raw) override;

    // Where the hand holds the remote, in tracking space.
    static inline const vec3 kHandPosition{0.25f, -0.35f, 0.3f};

private:
    void playBoard(RawInput& raw, PuzzleRTutorialSystem& board);
    void playMenu(RawInput& raw, const GameObject& target);
    // Sweeps the remote toward a world point from a ray origin at a human pace; true once on it.
    bool sweep(RawInput& raw, const vec3& origin, const vec3& point);
    void tap(RawInput& raw, VirtualButton button);

    const GameObject* looked_ = nullptr;  // the menu button last aimed at
    quat aim_ = math::kIdentity;
    int cooldown_ = 0;
    int settled_ = 0;
    bool pressed_ = false;
    VirtualButton held_ = VirtualButton::PrimaryIndexTrigger;
};

}  // namespace ringshot
