#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace ringshot {

// Where the held piece is drawn on a flat screen. In a headset it hangs in front of the hand on the
// line to the aimed cell, which is where a hand is; on a screen that line starts at the eye, and the
// piece would hide the very cells it is aimed at. Here it goes low and to the side of the view instead
// (the hand's side, or where a hand anchor is drawn), turned toward the aimed point, at a spot whose
// picture keeps clear of the aim and of the screen areas others reserve (the desktop display's panel).
// It only decides what is drawn: the aim itself comes from the pointer.
//
// Screen spots are in view units: y from -1 (bottom) to 1 (top) of the view, x likewise scaled by the
// height, so from -aspect to aspect.
class HeldPiecePlacement {
public:
    struct View {
        vec3 eye{0.0f};
        quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float verticalFov = 60.0f;  // degrees
        float aspect = 16.0f / 9.0f;
    };
    struct Area {
        vec2 min;
        vec2 max;
    };
    struct Pose {
        vec3 position;
        quat rotation;
        vec2 spot;  // where its middle is seen, in view units
    };

    float distance = 2.2f;      // from the eye to the piece
    float pieceRadius = 0.38f;  // of a three-block piece at the hand's scale, around its middle
    float aimClearance = 1.6f;  // around the aimed point: the landing preview's cells, with a margin

    // The pose for `aim` (world) seen in `view`; `side` is +1 for the right hand, -1 for the left.
    // `anchor` is the drawn place of the hand that holds the piece (world): the spot in view nearest to
    // where it is seen is tried first.
    Pose place(const View& view, const vec3& aim, float side,
               const std::optional<vec3>& anchor = std::nullopt) const;

    // Where a world point is seen, in view units; nullopt behind the eye.
    static std::optional<vec2> spotOf(const View& view, const vec3& world);

    // Screen areas the piece keeps clear of, kept by their owners (each call replaces the owner's; an
    // empty list gives them up).
    static void reserve(const void* owner, const std::vector<Area>& areas);
    static std::vector<Area> reserved();

private:
    static std::vector<std::pair<const void*, std::vector<Area>>>& reservations();
};

}  // namespace ringshot
