#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringshot {

// Eases a menu's root in when it is enabled (growing from a little smaller to its own scale with an
// ease-out) and out on close() before running what the close leads to. A root that goes without
// close() (hidden, or unloaded with its scene) leaves a PanelAfterimage that eases out in its place.
// The root's own scale is the size it settles at.
class PanelTransition final : public Component {
public:
    static float easeOut(float t);  // cubic, 0..1 -> 0..1

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Shrinks the root away, then runs `then` (at once when the object is inactive).
    void close(std::function<void()> then);
    bool moving() const { return elapsed_ < duration_; }
    // The scale the root settles at from now on (a screen grown with the text size); at once when it
    // is not easing.
    void setRest(const vec3& scale);
    const vec3& rest() const { return rest_; }

private:
    void show(float t);
    vec3 rest_{1.0f};
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    bool closing_ = false;
    bool closed_ = false;  // eased out by close(): nothing left to show
    bool drawn_ = false;   // shown for a frame at least since it was enabled
    std::function<void()> then_;
};

}  // namespace ringshot
