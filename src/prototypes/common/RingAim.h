#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class PuzzleControlButton;
class Transform;
}  // namespace ringshot

namespace ringshot::prototypes {

// Aiming at the column-filling rings: the targets the gaze ray hits, the ray itself, and the button
// that drops or turns a piece (the primary button, the Space key, or mouse button 0 on a desktop).
struct RingAim {
    static constexpr float kRayLength = 10.0f;

    // "KeyControl_{x}_{y}": a child of `parent` at `position` (world), turned to look at the ring's
    // axis at its own height, on layer "Block", with a box collider and the cell's PuzzleControlButton;
    // drawn with `mesh` when there is one.
    static PuzzleControlButton* target(Transform* parent, int x, int y, const vec3& position,
                                       const vec3& colliderSize, const MeshPtr& mesh,
                                       const MaterialPtr& material);
    // The target the ray from `start` along `direction` hits first, or null.
    static PuzzleControlButton* cast(const vec3& start, const vec3& direction);

    static bool pressed();
    static bool released();
};

}  // namespace ringshot::prototypes
