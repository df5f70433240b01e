/*
 * Fills both registries once, then picks the one a run starts from and the scenes to load from it.
 */
#include "app/ModeRegistries.h"

#include "app/DesktopApp.h"
#include "classic/scenes/ClassicScenes.h"

namespace ringshot {

// switch_ is given both registries while they are still empty; they are filled in the body.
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
    // classicMode plays no part once a scene is named, and a name found in both registries opens
    // from main_.
    if (!scene.empty() && !main_.contains(scene) && classic::opensByName(classic_, scene)) {
        plan.registry = &classic_;
        plan.scenes = {scene};
        return plan;
    }
    plan.registry = &main_;
    plan.scenes = desktopStartScenes(main_, scene, error);
    if (plan.scenes.empty() && error && !scene.empty())
        *error += " (classic mode: " + classic::namesThatOpen(classic_) + ")";
    return plan;
}

}  // namespace ringshot
