#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/engine/World.h"
#include "platform/input/InputState.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/store/StoreService.h"

namespace ringshot {

// Everything a running game needs, made and owned in one place: the world and its clock, and the services
// installed in that world (World::services()) — the input state, the preference store, the audio engine,
// the store service and the scene manager. The game reaches them through the world it runs in, so two
// runtimes in one process do not share any; the world keeps the class-wide state of the game for itself.
// Tests and tools make one with the headless options; the app with the real ones.
class Runtime {
public:
    struct Options {
        // Empty: preferences live in memory only.
        std::filesystem::path dataFolder;
        // Fixed frames of this many seconds (deterministic); 0 for the wall clock.
        double fixedFrame = 1.0 / 72.0;
        // Open the sound device when one exists (otherwise the headless backend plays silently).
        bool soundDevice = false;
        // Plays through this backend instead (a loopback device that a test listens to), when set.
        std::function<std::unique_ptr<AudioBackend>()> audioBackend;
        std::uint32_t seed = 0;
        // The leaderboard the result screens talk to, chosen by the store selection from the
        // preferences; a URL here (the command line's --leaderboard) takes precedence.
        bool storeService = true;
        std::string leaderboardUrl;
    };

    Runtime(const Options& options, const SceneRegistry& registry);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    World& world() { return *world_; }
    InputState& input() { return *input_; }
    PreferenceStore& preferences() { return *preferences_; }
    AudioEngine& audio() { return *audio_; }
    SceneManager& scenes() { return *scenes_; }
    // Null when the options asked for none.
    StoreService* store() { return store_.get(); }

    // One frame; false once the game has asked to quit. The app's frames run in its host loop
    // (HostLoop), which calls this.
    bool step();

private:
    std::unique_ptr<World> world_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<StoreService> store_;
    std::unique_ptr<SceneManager> scenes_;
    Event<>::Handle handOverHandle_ = 0;
};

}  // namespace ringshot
