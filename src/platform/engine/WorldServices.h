#pragma once

namespace ringshot {

class AudioEngine;
class InputState;
class PreferenceStore;
class SceneManager;
class StoreService;

// The services the objects of one world reach: made and owned by whoever runs the world (the app's
// Runtime, a test's world), installed here, and found by the game through the names it knows
// (InputState::current(), PreferenceStore::current(), ...), which ask the current world. Two worlds in one
// process each reach their own. Null where the world has none; each facade says what it does then.
struct WorldServices {
    InputState* input = nullptr;
    PreferenceStore* preferences = nullptr;
    AudioEngine* audio = nullptr;
    StoreService* store = nullptr;
    SceneManager* scenes = nullptr;

    // The set of the current world, or the set used while no world exists (which tools without a world
    // install into).
    static WorldServices& active();
    // Clears every installed pointer to a service that is going away, in every live world.
    static void forget(const void* service);
    // Visits the set of every live world and the one used while no world exists.
    static void forEach(void (*visit)(WorldServices&));
};

}  // namespace ringshot
