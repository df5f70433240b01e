#pragma once

#include <string>

#include "platform/render/TextRegion.h"

namespace ringshot {

// Marks the object whose local XY plane holds a menu panel or a button's plate: `halfSize` around its
// origin (the text region's rectangle: texts on it keep inside it at every text size). Text below it in
// the hierarchy belongs on it; the state trace prints its window rectangle.
class MenuPanel final : public TextRegion {
public:
    std::string panelName;
    bool button = false;
};

}  // namespace ringshot
