#pragma once

#include <memory>
#include <string>

#include "frontend/flow/Starter.h"
#include "platform/engine/Ref.h"
#include "platform/scene/AsyncOperation.h"

namespace ringshot {

class AudioSource;

// The logo screen: reads the next scene behind the logo and switches to it (replacing every scene) once
// it is ready and at least WaitTime seconds have passed.
class SimpleLogoScene : public Starter {
public:
    // --- set by the scene ---
    std::string scene;
    Ref<AudioSource> LogoSound;
    bool sound = false;

    static constexpr float WaitTime = 1.0f;

    std::shared_ptr<AsyncOperation> loadingOperation;
    float timer = 0.0f;

    void Start() override;
    void StartGame() override;

protected:
    Routine ChangeScene();
};

}  // namespace ringshot
