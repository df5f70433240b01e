#pragma once

namespace ringshot {

// Where the rings stand around the player: blocks on a cylinder of radius 6 about the vertical axis,
// rows 0.95 apart and centred on the ring's height. The main mode's board, the prototypes' rings and the
// screenshot's board all place their cells from these, so they line up with one another.
struct RingGeometry {
    static constexpr float kRadius = 6.0f;
    static constexpr float kRowPitch = 0.95f;

    // The height of row y of a ring of `rows` rows, relative to the ring's centre: the rows are centred,
    // so row (rows - 1) / 2 sits at 0.
    static constexpr float rowHeight(int y, int rows, float pitch = kRowPitch) {
        return (static_cast<float>(y) - static_cast<float>(rows) / 2.0f + 0.5f) * pitch;
    }
};

}  // namespace ringshot
