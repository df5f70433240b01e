#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace ringshot::testing {

// What the scene manager was asked to do and what it did, in order: "load X" when a load of X was
// requested (seen the moment anything next happens), "activate X" when X woke, "unload X" when it went.
struct SceneJournal {
    std::vector<std::string> lines;
    std::set<int> seen;

    void sync() {
        SceneManager* scenes = SceneManager::current();
        if (!scenes) return;
        for (int i = 0; i < scenes->sceneCount(); ++i) {
            const Scene scene = scenes->GetSceneAt(i);
            if (seen.insert(scene.handle()).second) lines.push_back("load " + scene.name());
        }
    }
    void note(const std::string& line) {
        sync();
        lines.push_back(line);
    }
    std::vector<std::string> take() {
        sync();
        return std::exchange(lines, {});
    }
};

// Sits in every test scene and reports its scene's activation and unload.
class SceneWitness : public Component {
public:
    static inline SceneJournal* journal = nullptr;
    std::string scene;

    void Awake() override {
        if (journal) journal->note("activate " + scene);
    }
    void OnDestroy() override {
        if (journal) journal->note("unload " + scene);
    }
};

// A scene of `pieces` building steps (one per frame at the lowest loading priority) holding a witness.
inline SceneBuilder witnessedScene(std::string name, int pieces = 3) {
    return [name, pieces](SceneBuildContext& context) {
        GameObject::Create(name)->AddComponent<SceneWitness>()->scene = name;
        for (int i = 1; i < pieces; ++i) context.defer([](SceneBuildContext&) {});
    };
}

// A world with a scene manager, scripted input and an in-memory preference store, all installed as the
// current ones for the test's lifetime.
class FlowHarness {
public:
    FlowHarness() {
        Debug::setEcho(false);
        SceneWitness::journal = &journal;
        previousPrefs = TestWorld::install(world, &prefs);
        previousInput = TestWorld::install(world, &input);
        input.setBackend(&script);
        input.attach(world);
    }
    ~FlowHarness() {
        scenes.reset();
        SceneWitness::journal = nullptr;
        TestWorld::install(world, previousInput);
        TestWorld::install(world, previousPrefs);
    }
    FlowHarness(const FlowHarness&) = delete;
    FlowHarness& operator=(const FlowHarness&) = delete;

    void startScenes() { scenes = std::make_unique<SceneManager>(world, registry); }

    // The back action, as the keyboard's Escape gives it.
    void pressBack() {
        script.frame().pressKey(Key::Escape);
        world.runFrame();
        script.frame().releaseKey(Key::Escape);
        world.runFrame();
    }
    // Points the right remote at a point from about where a seated player's hand is, and pulls and lets
    // go of the trigger, a frame each.
    void pullTriggerAt(const vec3& point) {
        const vec3 origin(0.0f, 1.2f, 0.0f);
        const quat aim = math::lookRotation(point - origin);
        for (int change : {0, +1, -1}) {
            script.frame();
            script.setHandPose(Hand::Right, origin, aim);
            if (change > 0)
                script.press(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
            if (change < 0)
                script.release(VirtualButton::PrimaryIndexTrigger, ControllerKind::RightTrackedRemote);
            world.runFrame();
        }
    }

    std::vector<std::string> loadedScenes() const {
        std::vector<std::string> names;
        for (int i = 0; i < scenes->sceneCount(); ++i) {
            const Scene scene = scenes->GetSceneAt(i);
            if (scenes->isLoaded(scene)) names.push_back(scene.name());
        }
        return names;
    }

    SceneJournal journal;  // outlives the world, whose teardown still reports
    PreferenceStore prefs;
    PreferenceStore* previousPrefs = nullptr;
    World world;
    SceneRegistry registry;
    std::unique_ptr<SceneManager> scenes;
    ScriptedInput script;
    InputState input;
    InputState* previousInput = nullptr;
};

}  // namespace ringshot::testing
