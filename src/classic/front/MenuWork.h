#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

class GameStateMachine;

// The title's release-to-start shortcut: a release of the active controller's primary button starts a
// game, but only once the screen has been up for more than a second, so the release of the press that
// ended the last screen does not start one at once. The mouse does not count.
class MenuWork : public Component {
public:
    Ref<GameStateMachine> GSM;
    float mTimer = 0.0f;

    void OnEnable() override { mTimer = 0.0f; }
    void Update() override;
};

}  // namespace ringshot::classic
