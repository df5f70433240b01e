#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

// Marks the object whose local XY plane holds a menu panel or a button's plate: `halfSize` around its
// origin. Text below it in the hierarchy belongs on it; the state trace prints its window rectangle.
class MenuPanel final : public Component {
public:
    std::string panelName;
    vec2 halfSize{0.0f};
    bool button = false;
};

}  // namespace ringshot
