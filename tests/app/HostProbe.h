#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot::test {

// What the probe does, by the frames it has seen (from 1).
struct HostProbeScript {
    int quitDialogAt = 0;  // 0: never
    int quitAt = 0;
    std::function<void(int frame)> onFrame;
};

// A scene for the host loop's tests: one object that, as a game does, writes a preference every frame
// (the frames it has seen), and at the frames its script names asks for the quit dialog or quits.
class HostProbe : public Component {
public:
    using Script = HostProbeScript;
    static constexpr const char* kScene = "HostProbe";
    static constexpr const char* kFramesKey = "HOST_PROBE_FRAMES";
    static inline Script script;
    static inline int frames = 0;

    static void reset(Script next = {}) {
        script = std::move(next);
        frames = 0;
    }
    static void registerIn(SceneRegistry& registry) {
        registry.add(kScene,
                     [](SceneBuildContext&) { GameObject::Create("Probe")->AddComponent<HostProbe>(); });
    }
    // What the folder's preference file holds now (-1: no frame written), read as the next run would.
    static int savedFrames(const std::filesystem::path& folder) {
        PreferenceStore::Options options;
        options.log = [](std::string_view) {};
        PreferenceStore saved(folder, options);
        return saved.GetInt(kFramesKey, -1);
    }

    void Update() override {
        ++frames;
        PreferenceStore::current().SetInt(kFramesKey, frames);
        if (frames == script.quitDialogAt) InputState::current().requestQuitDialog();
        if (frames == script.quitAt) World::current().requestQuit();
        if (script.onFrame) script.onFrame(frames);
    }
};

}  // namespace ringshot::test
