#pragma once

#include <string_view>

namespace ringshot {
class GameObject;
}

namespace ringshot::prototypes {

// Builds "PrototypeSelect": the selector's panel 2.5 units in front of the player at eye height, a
// heading over two columns of buttons, one per prototype mode, labelled with the mode's scene name, and
// "BackButton"; and the hidden pause panel "PrototypePause" with "ResumeButton" and "LeaveModeButton".
struct PrototypeSelectScene {
    static constexpr std::string_view kName = "PrototypeSelect";

    static GameObject* build();
};

}  // namespace ringshot::prototypes
