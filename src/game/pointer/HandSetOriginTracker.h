#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/WorldLocal.h"

namespace ringshot {

// The pointer ray of the main game and the owner of the visible cursors. Each frame it moves to the
// hand holding the active tracked remote (or to the head without one) and turns to where the player
// points; the board casts its aiming ray from this node's position along its forward axis.
class HandSetOriginTracker : public Component {
public:
    // Ticks before the boards that read its pose.
    int executionOrder() const override { return -100; }

    Ref<Transform> LookTransform;
    Ref<Transform> LHandTransform;
    Ref<Transform> RHandTransform;
    Ref<GameObject> LookCursor;
    Ref<GameObject> LHandCursor;
    Ref<GameObject> RHandCursor;
    Ref<GameObject> LHandTargetCursor;
    Ref<GameObject> RHandTargetCursor;

    static HandSetOriginTracker* instance() { return _instance.get(); }

    bool isCursorShow() const { return _CursorVisible; }
    void setIsCursorShow(bool visible) { _CursorVisible = visible; }

    // Places both target markers toward an aimed world point; the zero vector means nothing is aimed at.
    void SetTargetedPosition(const vec3& pos);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _CursorVisible = false;
    static inline WorldLocal<Ref<HandSetOriginTracker>> _instance;
};

}  // namespace ringshot
