#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// Marks a root whose own scale already gives the texts below it part of the player's text size: a
// screen grown as a whole by `applied`. Those texts take only the rest of the text size themselves, so
// a text ends up as large as the player chose, not that times the screen's growth.
class TextZoom : public Component {
public:
    float applied = 1.0f;
};

}  // namespace ringshot
