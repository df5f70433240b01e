#pragma once

#include "menu/GrowingMenuButton.h"

namespace ringshot {

// A result-screen button: its moving part grows to 1.3 while pointed, shrinks back when the ray leaves
// and dips when pushed.
class ResultMenuButton : public GrowingMenuButton {
public:
    static constexpr float kPointedScale = 1.3f;

protected:
    float pointedScale() const override { return kPointedScale; }
};

}  // namespace ringshot
