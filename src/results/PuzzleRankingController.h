#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class MenuButton;

// Gaze pointing for the classic mode's ranking screen: a ray from just in front of the head along the
// view, against the "UI" layer; the primary button or mouse button 0 pushes and releases the button
// looked at. Driven by its screen, one frame per UpdateController call.
class PuzzleRankingController : public Component {
public:
    static constexpr float kRayStart = 1.5f;  // units in front of the head
    static constexpr float kRayLength = 10.0f;

    Ref<MenuButton> prvButton;

    void UpdateController();
};

}  // namespace ringshot
