#pragma once

#include <string>

namespace ringshot {

class SceneRegistry;

// The windowed game's last screen when it cannot start (another copy plays on the data folder, or
// --data-dir cannot be used): the reason and what to do, in the window the player is looking at. It
// closes itself after a while, or at a click, Space, Enter or Escape; the game then ends.
class StartFailureScene {
public:
    static constexpr const char* kName = "StartFailure";
    static constexpr double kShownSeconds = 10.0;

    // Adds the scene, showing message, to registry.
    static void registerIn(SceneRegistry& registry, const std::string& message);
};

}  // namespace ringshot
