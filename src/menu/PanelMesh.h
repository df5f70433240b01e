#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace ringshot {

// Meshes of the menu style's panels, in their local XY plane with the front towards -Z (the player).
// Their vertex colours are shades (1 = the fill) that the material's tint colours, so one mesh serves
// panels and buttons of every colour and a button's state only changes its tint.
class PanelMesh {
public:
    // A rounded plate: a gently graded face, a lighter soft border `border` wide inside the edge, and
    // sides `depth` deep going away from the player (from z = 0 to z = depth).
    static MeshPtr plate(const vec2& halfSize, float radius, float border, float depth);
    // A soft halo: `core` under the plate, fading to nothing `spread` beyond its edge (a shadow in
    // black, a glow in a light colour).
    static MeshPtr halo(const vec2& halfSize, float radius, float spread, const Color& core);
    // The outline of a rounded rectangle, clockwise as seen from the front, `perCorner` points a corner.
    static std::vector<vec2> outline(const vec2& halfSize, float radius, int perCorner = 6);
};

}  // namespace ringshot
