#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// The ears of the scene: put it on the main camera's object and every late frame tick hands that
// object's world pose to the current AudioEngine. With several listeners the last to tick wins.
class AudioListener final : public Component {
public:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void follow();
};

}  // namespace ringshot
