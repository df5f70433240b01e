#pragma once

#include "platform/engine/Math.h"

namespace ringshot {

class Transform;

// What the player must know about their saved progress, on the screen they come back to: a save file
// that could not be read at the start (and what came of it: restored from its backup, or started
// afresh), and saves that are not being written. Shows nothing while all is well.
class SaveNotice {
public:
    // Adds the lines under parent, centred at position, at most width wide; returns how many it added.
    static int addTo(Transform* parent, const vec3& position, float width);
};

}  // namespace ringshot
