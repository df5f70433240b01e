#pragma once

#include "menu/PointableElement.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot {

class KeyController;
class Transform;

// One key of the VR keyboard. The name of its object is the text it types. Its cap (KeyLayer) grows
// while pointed and sinks in while pushed (its plate's look colours it by the same marks); the key keeps its
// pushed mark when the ray leaves, so a cap stays pressed in until a release lands on it.
class KeyButton : public Component, public PointableElement {
public:
    static constexpr float kPointedScale = 1.25f;
    static constexpr float kPressDepth = 0.009f;
    static constexpr float kPressSpeed = 2.0f;  // units per second

    bool pushed = false;
    bool inside = false;
    // --- set by the scene ---
    Ref<KeyController> Keyboard;
    Ref<Transform> KeyLayer;

    vec3 BasePosition{0.0f};

    // Types this key's text into the keyboard.
    void Action();

    // The key's own protocol; the keyboard keeps these marks itself and does not call them.
    void OnPush();
    void OnRelease();
    void OverPoint();
    void OutPoint();

    bool isPointed() const override { return inside; }
    // The mark stays while the ray is off the key; a release there types nothing.
    bool isPressed() const override { return inside && pushed; }
    GameObject* elementObject() const override { return gameObject(); }

    void OnEnable() override;
    // Gives the key its highlight (see PointedHighlight), also over its plate's look: a pale key's plate
    // changes too little to be seen at a glance.
    void Start() override;
    void Update() override;
};

}  // namespace ringshot
