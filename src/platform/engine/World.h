#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldServices.h"

namespace ringshot {

// Objects created while a hold is open do not wake (no Awake, OnEnable, ticks or routines) until the
// hold is released. Scene loading prepares a scene's objects under a hold across several frames and
// wakes them all, in creation order, when the scene is activated.
class WakeHold {
public:
    const std::vector<Ref<GameObject>>& objects() const { return objects_; }

private:
    friend class World;
    std::vector<Ref<GameObject>> objects_;
};

// The engine: owns every object, runs the frame (starts, ticks, step routines, late ticks, deferred
// destroys) and keeps the clock and the shared random generator. It reaches the services it was given
// (services()) and keeps the class-wide state of the game for itself (state(), WorldLocal), so a new world
// starts afresh and two worlds in one process do not share any. The world running a frame is the current
// one, otherwise the newest live world (or the one a Scope names); the static helpers (Time,
// Random::shared, GameObject::Create, Destroy) and the services' current() facades use it.
class World {
public:
    static constexpr int kNoScene = 0;
    static constexpr int kTemplateScene = -1;
    static constexpr int kKeptScene = -2;  // objects kept across scene loads

    explicit World(std::unique_ptr<Clock> clock = std::make_unique<FixedClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool hasCurrent();

    // Makes a world the current one until the scope ends: for work on one world between frames while
    // another is the newest.
    class Scope {
    public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* outer_;
    };

    // Unique for the life of the process (never reused by a later world).
    std::uint64_t id() const { return id_; }

    WorldServices& services() { return services_; }
    const WorldServices& services() const { return services_; }

    // This world's instance of T, made on first use and destroyed with the world after its objects:
    // registries and class-wide state of the engine and the game.
    template <class T>
    T& state() {
        return stateAt<T>(&StateKey<T>::key, [] { return T{}; });
    }
    // The state kept under a key (a WorldLocal's address), made by `make` on first use.
    template <class T, class Make>
    T& stateAt(const void* key, Make&& make);

    // One whole frame: frame-begin handlers, pending Starts, frame ticks, due step routines, late frame
    // ticks, deferred destroys, frame-end handlers.
    void runFrame();
    void runFrames(int count);
    // Runs frames until the game time has advanced by at least the given seconds.
    void runFor(double seconds);

    const TimeState& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    Random& random() { return random_; }
    Clock& clock() { return *clock_; }

    Event<>& onFrameBegin() { return frameBegin_; }
    Event<>& onFrameEnd() { return frameEnd_; }

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    GameObject* createTemplate(std::string name);

    // Copies an object with its components, field values and children. References inside the original
    // that point to its own objects or components point to the copy's. The copy wakes at once (or with
    // the hold that is open). Without a parent the original's local pose becomes the world pose.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* instantiate(const GameObject& original, const vec3& position, const quat& rotation,
                            Transform* parent = nullptr);

    // Destroys a GameObject (with its children) or a Component at the end of the frame, or once the
    // delay in game seconds has passed.
    void destroy(Object* object, float delaySeconds = 0);
    // Destroys at once: OnDisable and OnDestroy run and references read as empty before this returns.
    // The memory is kept until the end of the frame, so a component may destroy itself (or the scene it
    // is in) from its own tick, step routine or Awake and still return safely.
    void destroyImmediate(Object* object);

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    GameObject* find(std::string_view name) const;  // an active object by name
    std::vector<GameObject*> rootObjects(int scene) const;
    std::size_t objectCount() const { return liveObjects_; }

    int activeScene() const { return activeScene_; }
    void setActiveScene(int scene) { activeScene_ = scene; }
    // Moves a root object and everything below it into a scene.
    void moveToScene(GameObject* root, int scene);

    void openHold(WakeHold& hold);
    void closeHold(WakeHold& hold);
    void release(WakeHold& hold);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // True while the world destroys everything it holds on its way out: nothing should be made then.
    bool shuttingDown() const { return shuttingDown_; }

    std::size_t routineCount() const { return routines_.size(); }
    std::size_t tickCount() const;

private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend struct RoutineClock;

    void registerObject(GameObject* object, Transform* parent);
    void attachComponent(GameObject* object, Component* component);
    void refreshHierarchy(GameObject* object);
    void wakeObject(GameObject* object);
    void refreshLive(Component* component);
    void onReparented(GameObject* object);
    bool isHeld(const GameObject* object) const;

    void runStarts();
    void mergeTickLists();
    void runTicks(std::vector<Component*>& list, bool late);
    void runRoutines();
    void processDestroys();
    void destroyObjectNow(GameObject* object);
    void destroyComponentNow(Component* component);
    void freeObject(GameObject* object);

    Coroutine startRoutine(Component* owner, Routine routine);
    void resumeRoutine(const std::shared_ptr<RoutineState>& state);
    void finishRoutine(const std::shared_ptr<RoutineState>& state);
    void stopRoutine(const std::shared_ptr<RoutineState>& state);
    bool routineDue(const RoutineState& state) const;

    GameObject* cloneTree(const GameObject& original, Transform* parent);

    // The order of frame ticks: execution order of the class, then creation.
    struct TickOrder {
        bool operator()(const Component* a, const Component* b) const;
    };

    struct StateSlot {
        virtual ~StateSlot() = default;
    };
    template <class T>
    struct TypedSlot final : StateSlot {
        template <class Make>
        explicit TypedSlot(Make& make) : value(make()) {}
        T value;
    };
    template <class T>
    struct StateKey {
        static inline const char key = 0;
    };
    void clearState();

    World* previous_ = nullptr;
    std::uint64_t id_ = 0;
    WorldServices services_;
    std::unordered_map<const void*, StateSlot*> stateByKey_;
    std::vector<std::unique_ptr<StateSlot>> states_;  // creation order; destroyed newest first
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    Random random_;
    Event<> frameBegin_;
    Event<> frameEnd_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where destroyed
    std::size_t liveObjects_ = 0;
    std::uint64_t nextSerial_ = 1;
    int activeScene_ = kNoScene;
    std::vector<WakeHold*> holds_;

    std::vector<Ref<Component>> activations_;  // became enabled since the start phase
    std::vector<Component*> ticks_;
    std::vector<Component*> lateTicks_;
    std::vector<Component*> incoming_;
    bool ticksNeedCompaction_ = false;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineOrder_ = 1;

    struct TimedDestroy {
        double due;
        Ref<Object> target;
    };
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
};

template <class T, class Make>
T& World::stateAt(const void* key, Make&& make) {
    auto found = stateByKey_.find(key);
    if (found != stateByKey_.end()) return static_cast<TypedSlot<T>*>(found->second)->value;
    auto slot = std::make_unique<TypedSlot<T>>(make);
    T& value = slot->value;
    stateByKey_.emplace(key, slot.get());
    states_.push_back(std::move(slot));
    return value;
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (!object || object->isTemplate() || object->destroying_) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (T* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (!object || object->isTemplate() || object->destroying_) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (T* match : object->GetComponents<T>()) found.push_back(match);
    }
    return found;
}

// Engine-wide shortcuts on the current world, named as game code knows them.
inline void Destroy(Object* object, float delaySeconds = 0) {
    if (object) World::current().destroy(object, delaySeconds);
}
inline void DestroyImmediate(Object* object) {
    if (object) World::current().destroyImmediate(object);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    return original ? World::current().instantiate(*original, parent, worldPositionStays) : nullptr;
}
inline GameObject* Instantiate(const GameObject* original, const vec3& position, const quat& rotation,
                               Transform* parent = nullptr) {
    return original ? World::current().instantiate(*original, position, rotation, parent) : nullptr;
}
// Copies the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!original) return nullptr;
    const GameObject* source = original->gameObject();
    const auto& sourceComponents = source->components();
    std::size_t index = 0;
    while (index < sourceComponents.size() && sourceComponents[index].get() != original) ++index;
    GameObject* copy = World::current().instantiate(*source, parent, worldPositionStays);
    if (!copy || index >= copy->components().size()) return nullptr;
    return dynamic_cast<T*>(copy->components()[index].get());
}

struct Application {
    static void Quit() { World::current().requestQuit(); }
};

}  // namespace ringshot
