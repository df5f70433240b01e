#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// The marker on each aiming target of the board: which cell the pointer ray hits when it hits this
// object's collider.
class PuzzleControlButton : public Component {
public:
    struct GridPosition {
        int X = 0;
        int Y = 0;
        friend bool operator==(const GridPosition&, const GridPosition&) = default;
    };

    void SetControlPosition(int x, int y);
    GridPosition position() const { return _position; }

    // Set by the scene or by SetControlPosition.
    GridPosition _position;
};

}  // namespace ringshot
