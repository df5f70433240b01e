#pragma once

#include "platform/render/Mesh.h"

namespace ringshot {

// The menu style's icons as flat shapes (never a letter standing in for one), each about one unit
// across around its origin, in the local XY plane with the front towards -Z; white, for a tint.
class MenuIcons {
public:
    enum class Direction { Left, Right, Up, Down };
    static MeshPtr arrow(Direction direction);
    static MeshPtr back();   // a bent arrow: back
    static MeshPtr erase();  // a key pointing left with a cross in it: delete the last character
    static MeshPtr check();  // a tick
    static MeshPtr coin();   // a ring around a disc
    static MeshPtr lock();   // a body and its shackle
};

}  // namespace ringshot
