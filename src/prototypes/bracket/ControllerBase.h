#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class BoardBase;
class ViewBase;

// Turns the player's gaze and primary button into throws: the gaze ray picks an aiming target, the
// press throws the held block there. One press throws at most once; its release is awaited.
class ControllerBase : public Component {
public:
    static constexpr float kRayLength = 10.0f;

    Ref<BoardBase> Board;
    Ref<ViewBase> View;
    Ref<Transform> Origin;
    bool ButtonFlag = false;

    void Awake() override;

    void RegistBoard(BoardBase* board);
    void RegistView(ViewBase* view);
    virtual void CreateController() {}
    // Called by the scene root once per frame.
    void UpdateController();
};

}  // namespace ringshot::prototypes
