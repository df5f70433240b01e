#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// The stand of the title's skin block. When it wakes it shows one block of the selected skin in a random
// plain colour and makes that skin's template the game's, so the next game uses the skin that was
// selected when the title last woke.
class TitleBlockMenu : public Component {
public:
    void Awake() override;
};

}  // namespace ringshot
