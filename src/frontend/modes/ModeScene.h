#pragma once

#include <string_view>

namespace ringshot {

class SceneBuildContext;
class SceneRegistry;

// The scene "ModeScene": the mode screen's panel 2.5 units in front of the player, a heading over one
// button per mode ("MainGameButton", "ClassicButton", "PrototypesButton") and "BackButton".
struct ModeScene {
    static constexpr std::string_view kName = "ModeScene";

    static void registerIn(SceneRegistry& registry);
    static void build(SceneBuildContext& context);
};

}  // namespace ringshot
