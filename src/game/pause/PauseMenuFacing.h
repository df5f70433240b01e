#pragma once

#include "platform/engine/Component.h"

namespace ringshot {

// Opens the pause menu straight in front of where the player looks (its FollowRotation alone turns it
// only once the view is 60 degrees away, so a pause while looking 30 degrees aside opened off to the
// side), tilted with the view. On a flat screen it also keeps the laser off while the menu is up: the
// mouse points there, and a line from a drawn hand would cross the buttons. Goes on the menu's object
// after its FollowRotation, so that it has the last word when the menu opens.
class PauseMenuFacing : public Component {
public:
    void OnEnable() override;
};

}  // namespace ringshot
