#pragma once

#include <string>
#include <vector>

#include "frontend/flow/ModeSwitch.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

// The run's two scene registries, the main flow's (with the prototype modes and the demo scene) and
// the classic mission mode's, and the ModeSwitch that hands a scene manager from one to the other
// (frontend/flow/ModeSwitch.h says how they meet). Make one per run, before the runtime; it must
// outlive the runtime's scene manager.
class ModeRegistries {
public:
    ModeRegistries();
    ModeRegistries(const ModeRegistries&) = delete;
    ModeRegistries& operator=(const ModeRegistries&) = delete;

    SceneRegistry& main() { return main_; }
    SceneRegistry& classic() { return classic_; }

    // What a run starts with. `scene` empty: the main flow from its logo, or with `classicMode` the
    // classic mode from its own logo. A named scene comes from the main registry when it has it, else
    // from the classic one ("VRPuzzleScene", "VRBlockScene", "ClassicTutorial", "ClassicLogo"), which
    // brings its own camera. Empty scenes (and `error` set) for an unknown name.
    struct Start {
        SceneRegistry* registry = nullptr;
        std::vector<std::string> scenes;
    };
    Start start(const std::string& scene, bool classicMode, std::string* error);

private:
    SceneRegistry main_;
    SceneRegistry classic_;
    ModeSwitch switch_;
};

}  // namespace ringshot
