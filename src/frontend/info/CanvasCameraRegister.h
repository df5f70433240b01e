#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class Canvas;

// Binds a canvas to the main camera as a screen-space panel when it wakes.
class CanvasCameraRegister : public Component {
public:
    // --- set by the scene ---
    Ref<Canvas> m_Canvas;
    float planeDistance = 5.0f;

    void Awake() override;
};

}  // namespace ringshot
