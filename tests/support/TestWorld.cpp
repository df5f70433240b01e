/*
 * Swaps service pointers in a world's service set, or in the active set, with std::exchange, which
 * stores the new pointer and returns the old one. A caller can keep that result to restore it
 * later; no service is deleted here.
 */
#include "support/TestWorld.h"

#include <utility>

namespace ringshot {

TestWorld::TestWorld(std::unique_ptr<Clock> clock) : world_(std::make_unique<World>(std::move(clock))) {}

TestWorld::~TestWorld() = default;

InputState* TestWorld::install(World& world, InputState* input) {
    return std::exchange(world.services().input, input);
}

PreferenceStore* TestWorld::install(World& world, PreferenceStore* preferences) {
    return std::exchange(world.services().preferences, preferences);
}

AudioEngine* TestWorld::install(World& world, AudioEngine* audio) {
    return std::exchange(world.services().audio, audio);
}

StoreService* TestWorld::install(World& world, StoreService* store) {
    return std::exchange(world.services().store, store);
}

// The set is looked up on each call, so the change lands in whichever one is active then.
InputState* TestWorld::installOutside(InputState* input) {
    return std::exchange(WorldServices::active().input, input);
}

PreferenceStore* TestWorld::installOutside(PreferenceStore* preferences) {
    return std::exchange(WorldServices::active().preferences, preferences);
}

}  // namespace ringshot
