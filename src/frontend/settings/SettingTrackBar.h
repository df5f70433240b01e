#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class SettingTrackHandle;

// The bar of a slider (with a collider on layer "UI"); pushing on it moves the handle to the point.
class SettingTrackBar : public Component {
public:
    // --- set by the scene ---
    Ref<SettingTrackHandle> Handle;

    void OnPush(const vec3& pushPtr);
};

}  // namespace ringshot
