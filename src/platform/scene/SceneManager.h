#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/World.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {

enum class LoadSceneMode {
    Single,    // replaces every loaded scene; objects kept across loads stay
    Additive,  // joins the loaded scenes
};

// How much background loading work is done per frame.
enum class ThreadPriority { Low, BelowNormal, Normal, High };

// Loads and unloads the scenes of a registry into a world. It installs itself as its world's scene service
// (the newest manager of a world wins), which game code reaches through SceneManager::current().
//
// Synchronous loads build and activate before they return. Background loads are requested at once and
// worked on at the start of later frames, a few builder pieces per frame by the background loading
// priority, while the frame loop runs on; their objects exist but sleep until activation. Activation
// (and a single load's replacing of the other scenes) happens at the start of a frame, so the scene's
// Awake and OnEnable run there, in creation order, and Start follows before its first frame tick.
//
// Objects created outside any loaded scene (before the first load) belong to no scene and are left
// alone by single loads. Objects created while a scene wakes belong to it; later ones go to the active
// scene, which an additive load does not change.
//
// Make the manager after its world and destroy it first.
class SceneManager {
public:
    SceneManager(World& world, const SceneRegistry& registry);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The newest live manager, or null.
    static SceneManager* current();

    World& world() const { return world_; }
    // The registry must outlive the manager (or be replaced before it goes away).
    const SceneRegistry& registry() const { return *registry_; }
    void setRegistry(const SceneRegistry& registry) { registry_ = &registry; }

    // Builds and activates a scene before returning; an invalid handle if the name is not registered or
    // the builder failed (both logged).
    Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Starts a background load; null if the name is not registered (logged).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

    // Unloads the first loaded scene of that name at once: OnDisable and OnDestroy of its objects run
    // before this returns. The caller may be one of those objects: the engine keeps their memory until
    // the frame's end. False if no such scene is loaded.
    bool UnloadScene(std::string_view name);
    bool UnloadScene(const Scene& scene);
    // Unloads at the start of the next frame; null if no such scene is loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);

    // Whether an activated scene of that name is present.
    bool isLoaded(std::string_view name) const;
    bool isLoaded(const Scene& scene) const;
    // A loaded scene of that name (else one still loading, else an invalid handle).
    Scene GetSceneByName(std::string_view name) const;
    Scene GetActiveScene() const;
    // Only a loaded scene can become the active one.
    bool SetActiveScene(const Scene& scene);
    // Loaded and loading scenes, in the order their loads began.
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene GetSceneAt(int index) const;
    // The scene an object belongs to; invalid for kept objects, templates and objects of no scene.
    Scene sceneOf(const GameObject* object) const;

    ThreadPriority backgroundLoadingPriority() const { return priority_; }
    void setBackgroundLoadingPriority(ThreadPriority priority) { priority_ = priority; }
    // Builder pieces a background load may run per frame at a priority.
    static int stepsPerFrame(ThreadPriority priority);

    // Keeps a root object and everything below it across scene loads and unloads.
    static void DontDestroyOnLoad(GameObject* object);

private:
    struct Record {
        Scene scene;
        bool loaded = false;  // false while a background load prepares it
    };
    struct Pending;

    std::unique_ptr<Pending> beginLoad(std::string_view name, LoadSceneMode mode);
    bool runPiece(Pending& load);
    void abandon(Pending& load);
    void activate(Pending& load);
    void finish(AsyncOperation& op);
    void unloadNow(int handle);
    void onFrameBegin();

    Record* findRecord(int handle);
    const Record* findRecord(int handle) const;
    const Record* findLoaded(std::string_view name) const;
    bool isLoadedHandle(int handle) const;

    World& world_;
    const SceneRegistry* registry_;
    SceneManager* previous_ = nullptr;
    Event<>::Handle frameBeginHandle_ = 0;
    ThreadPriority priority_ = ThreadPriority::BelowNormal;
    int nextHandle_ = 1;
    std::vector<Record> scenes_;
    std::vector<std::unique_ptr<Pending>> pending_;  // in request order
};

inline void DontDestroyOnLoad(GameObject* object) {
    SceneManager::DontDestroyOnLoad(object);
}
inline void DontDestroyOnLoad(Component* component) {
    if (component) SceneManager::DontDestroyOnLoad(component->gameObject());
}

}  // namespace ringshot
