#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

class Camera;

// Fades the background colour of the camera on its object. A new fade does not stop a running one:
// both write every frame until each has ended, so the one started last decides the final colour.
class BackgroundColorChanger : public Component {
public:
    static constexpr float time = 0.3f;

    Ref<Camera> cam;  // the camera on the same object, taken when it wakes

    // The first changer that woke; a second one does not replace it.
    static BackgroundColorChanger* instance() { return _instance.get(); }

    // Starts a fade to `target` and returns the colour it starts from; with the camera gone it logs
    // "Camera is Destroyed Already." and returns black.
    Color ChangeColor(const Color& target);

    void Awake() override;
    void OnDestroy() override;

private:
    Routine fade(Color from, Color target);

    static inline WorldLocal<Ref<BackgroundColorChanger>> _instance;
};

}  // namespace ringshot
