#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Transform;

// The handle of a horizontal slider, between two end markers. Only world x counts when it is dragged,
// so a slider must lie along the world x axis.
class SettingTrackHandle : public Component {
public:
    // --- set by the scene: the left (0) and right (1) ends ---
    Ref<Transform> MinTransform;
    Ref<Transform> MaxTransform;

    // Raised with the new value after every SetValue and SetPosition.
    Event<float> volumeChanged;

    float Value() const { return _value; }
    // Both clamp to [0, 1], place the handle and raise volumeChanged.
    void SetValue(float v);
    void SetPosition(const vec3& pos);

private:
    void place();

    float _value = 0.0f;
};

}  // namespace ringshot
