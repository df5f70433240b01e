#include "frontend/flow/ModeSwitch.h"

#include <string>

#include "frontend/flow/GameSceneLoader.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {

namespace {

ModeSwitch* g_current = nullptr;

// The scenes each side starts from.
constexpr std::string_view kClassicStart = "ClassicLogo";
constexpr std::string_view kMainStart = "MainFlow";

}  // namespace

ModeSwitch::ModeSwitch(const SceneRegistry& main, const SceneRegistry& classic)
    : main_(main), classic_(classic), previous_(g_current) {
    g_current = this;
}

ModeSwitch::~ModeSwitch() {
    if (g_current == this) g_current = previous_;
}

ModeSwitch* ModeSwitch::current() {
    return g_current;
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
