#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/AsyncOperation.h"

namespace ringshot {

class GameObject;
class Image;

// The classic mode's logo screen with a loading bar: goes on to "VRPuzzleScene" once the classic
// tutorial is cleared ("TUTORIAL_CLEAR" is exactly 1), else to "Tutorial", after WaitTime real seconds.
class LogoScene : public Component {
public:
    // --- set by the scene ---
    Ref<GameObject> LoadingTrack;
    Ref<Image> LoadingBar;
    float WaitTime = 1.0f;

    static constexpr std::string_view KEY_TUTORIAL = "TUTORIAL_CLEAR";

    void Start() override;

protected:
    Routine Loading();
    Routine ProgressWork(std::shared_ptr<AsyncOperation> op);
};

}  // namespace ringshot
