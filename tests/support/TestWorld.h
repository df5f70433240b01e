#pragma once

#include <memory>

#include "platform/engine/Clock.h"
#include "platform/engine/World.h"

namespace ringshot {

class AudioEngine;
class InputState;
class PreferenceStore;
class StoreService;

// How tests make a world and give it services. A TestWorld owns a world (a fixed clock unless given
// another) whose class-wide state starts afresh; the services a test makes are installed into it with
// use(), the test keeping ownership (a service that goes first uninstalls itself). Fixtures that keep a
// World of their own install into it with the static install() forms. Nothing else in the tests installs
// services, so which world a service belongs to is always written where the world is made.
class TestWorld {
public:
    explicit TestWorld(std::unique_ptr<Clock> clock = std::make_unique<FixedClock>());
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }

    // Each installs the service (nullptr: none) and returns the one installed before.
    InputState* use(InputState* input) { return install(*world_, input); }
    PreferenceStore* use(PreferenceStore* preferences) { return install(*world_, preferences); }
    AudioEngine* use(AudioEngine* audio) { return install(*world_, audio); }
    StoreService* use(StoreService* store) { return install(*world_, store); }

    static InputState* install(World& world, InputState* input);
    static PreferenceStore* install(World& world, PreferenceStore* preferences);
    static AudioEngine* install(World& world, AudioEngine* audio);
    static StoreService* install(World& world, StoreService* store);
    // The same for the set used while no world exists (tools and engine pieces tested without one).
    static InputState* installOutside(InputState* input);
    static PreferenceStore* installOutside(PreferenceStore* preferences);

    // Makes this world the current one for a block, while another world is the newest.
    World::Scope enter() { return World::Scope(*world_); }

private:
    std::unique_ptr<World> world_;
};

}  // namespace ringshot
