#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// A start-up screen: something that goes on from the start-up scene to the game.
class Starter : public Component {
public:
    virtual void StartGame() = 0;
};

}  // namespace ringshot
