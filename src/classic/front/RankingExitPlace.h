#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class Transform;
}  // namespace ringshot

namespace ringshot::classic {

// Sits on the ranking's name keyboard: the ranking's way out stands under the table, and beside the
// keyboard while that is shown (the keyboard then takes the place under the table). The button moves
// the moment the keyboard shows or hides, so the gaze finds it where it is drawn in the same frame.
class RankingExitPlace : public Component {
public:
    // Scene fields.
    Ref<Transform> Button;
    vec3 underTable{0.0f};  // world positions
    vec3 besideKeyboard{0.0f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ringshot::classic
