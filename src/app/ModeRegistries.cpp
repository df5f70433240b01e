#include "app/ModeRegistries.h"

#include "app/DesktopApp.h"
#include "classic/scenes/ClassicScenes.h"

namespace ringshot {

ModeRegistries::ModeRegistries() : switch_(main_, classic_) {
    registerDesktopScenes(main_);
    classic::registerClassicScenes(classic_);
}

ModeRegistries::Start ModeRegistries::start(const std::string& scene, bool classicMode, std::string* error) {
    Start plan;
    if (scene.empty() && classicMode) {
        plan.registry = &classic_;
        plan.scenes = {std::string(classic::kClassicLogoScene)};
        return plan;
    }
    // The classic tutorial's own name is the main tutorial's: by name, "Tutorial" is always the main one.
    if (!scene.empty() && !main_.contains(scene) && classic_.contains(scene) &&
        scene != classic::kClassicTutorialScene) {
        plan.registry = &classic_;
        plan.scenes = {scene};
        return plan;
    }
    plan.registry = &main_;
    plan.scenes = desktopStartScenes(main_, scene, error);
    if (plan.scenes.empty() && error && !scene.empty()) {
        std::string names;
        for (const std::string& name : classic_.names())
            if (name != classic::kClassicTutorialScene) names += ", " + name;
        *error += " (classic mode: " + names.substr(2) + ")";
    }
    return plan;
}

}  // namespace ringshot
