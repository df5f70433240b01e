#include "frontend/flow/ModeSwitch.h"

#include <string>
#include <vector>

#include "frontend/flow/GameSceneLoader.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {

namespace {

// Every live switch, oldest first. Each run's switch holds its own registries, so the one a world
// uses is found through the registry its scene manager loads from: two runs in one process each reach
// their own.
std::vector<ModeSwitch*>& liveSwitches() {
    static std::vector<ModeSwitch*> switches;
    return switches;
}

// The scenes each side starts from.
constexpr std::string_view kClassicStart = "ClassicLogo";
constexpr std::string_view kMainStart = "MainFlow";

}  // namespace

ModeSwitch::ModeSwitch(const SceneRegistry& main, const SceneRegistry& classic)
    : main_(main), classic_(classic) {
    liveSwitches().push_back(this);
}

ModeSwitch::~ModeSwitch() {
    std::erase(liveSwitches(), this);
}

ModeSwitch* ModeSwitch::current() {
    const SceneManager* scenes = SceneManager::current();
    if (!scenes) return nullptr;
    const SceneRegistry* registry = &scenes->registry();
    auto& switches = liveSwitches();
    for (auto it = switches.rbegin(); it != switches.rend(); ++it)
        if (&(*it)->main_ == registry || &(*it)->classic_ == registry) return *it;
    return nullptr;
}

bool ModeSwitch::enterClassic() {
    ModeSwitch* modes = current();
    if (!modes) {
        Debug::Log("No classic mode in this run: it was started without the mode switch");
        return false;
    }
    // The scene flow is kept across loads; the classic mode has none, and a stale one would answer
    // the back button's long press and the screens' navigation for a flow that is gone.
    if (GameSceneLoader* loader = GameSceneLoader::instance()) DestroyImmediate(loader->gameObject());
    return handOver(&modes->classic_, kClassicStart);
}

bool ModeSwitch::returnToMainFlow() {
    ModeSwitch* modes = current();
    if (!modes) {
        Debug::Log("No main flow to return to: this run has only the classic mode's scenes");
        return false;
    }
    return handOver(&modes->main_, kMainStart);
}

bool ModeSwitch::handOver(const SceneRegistry* registry, std::string_view scene) {
    SceneManager* scenes = SceneManager::current();
    if (!scenes) {
        Debug::Log("No scene manager to change modes with");
        return false;
    }
    // The classic pause leaves with the clock as it was; the main flow's screens expect it running.
    World::current().setTimeScale(1.0f);
    scenes->setRegistry(*registry);
    return scenes->LoadScene(scene, LoadSceneMode::Single).IsValid();
}

}  // namespace ringshot
