#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// Placed in a scene that wants the light backdrop: fades the camera's background to it when the scene
// starts and back to black when the scene goes. Without a changer it does nothing.
class BackgroundColorTrigger : public Component {
public:
    static constexpr const char* kLightCode = "E1E3E605";

    void Start() override;
    void OnDestroy() override;
};

}  // namespace ringshot
