/*
 * Builds scenes by running their builders piece by piece under a wake hold, wakes them by
 * releasing it, and unloads them by destroying their roots. A load goes from beginLoad through
 * runPiece to activate, or to abandon if a piece throws; LoadScene does this in one call,
 * LoadSceneAsync queues it for onFrameBegin. scenes_ lists a scene from the start of its load,
 * with `loaded` set only on activation. The world's active scene decides where new parentless
 * objects land, so several steps switch it around their work.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Debug.h"

namespace ringshot {

namespace {

constexpr float kPreparedProgress = 0.9f;

}  // namespace

// One load or unload in flight. pending_ holds these by pointer, so a reference to one survives
// the list growing.
struct SceneManager::Pending {
    std::shared_ptr<AsyncOperation> op;
    Scene scene;
    LoadSceneMode mode = LoadSceneMode::Additive;
    std::unique_ptr<SceneBuildContext> context;  // loads only
    // Keeps the objects made by all the pieces asleep until activate releases it.
    WakeHold hold;
    std::size_t stepsDone = 0;
};

// Becomes the world's current manager and remembers the one before for the destructor. Only a
// pointer to the registry is kept, so the registry must outlive this object.
SceneManager::SceneManager(World& world, const SceneRegistry& registry)
    : world_(world), registry_(&registry), previous_(world.services().scenes) {
    world_.services().scenes = this;
    // Background work runs before the frame's Starts so that a scene activated here starts this frame.
    frameBeginHandle_ = world_.onFrameBegin().add([this] { onFrameBegin(); });
}

SceneManager::~SceneManager() {
    world_.onFrameBegin().remove(frameBeginHandle_);
    // Scenes still being prepared were never woken; take their sleeping objects away with the loads.
    for (auto& pending : pending_)
        if (pending->op->kind() == AsyncOperation::Kind::Load && !pending->op->isDone()) abandon(*pending);
    // If another manager has taken over since, it is left in place.
    if (world_.services().scenes == this) world_.services().scenes = previous_;
    WorldServices::forget(this);
}

SceneManager* SceneManager::current() {
    return WorldServices::active().scenes;
}

int SceneManager::stepsPerFrame(ThreadPriority priority) {
    switch (priority) {
        case ThreadPriority::Low:
            return 1;
        case ThreadPriority::BelowNormal:
            return 2;
        case ThreadPriority::Normal:
            return 4;
        case ThreadPriority::High:
            return 8;
    }
    // Reached only for a value outside the enum; one step still keeps loads moving.
    return 1;
}

// --- loading -----------------------------------------------------------------------------------------

std::unique_ptr<SceneManager::Pending> SceneManager::beginLoad(std::string_view name, LoadSceneMode mode) {
    const SceneBuilder* builder = registry_->find(name);
    if (!builder) {
        Debug::Log("Scene '" + std::string(name) +
                   "' couldn't be loaded: no scene of that name is registered");
        return nullptr;
    }
    auto load = std::make_unique<Pending>();
    load->op = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Load);
    // The counter only goes up, so an old handle does not match a later load of the same name.
    load->scene = Scene(nextHandle_++, std::string(name));
    load->mode = mode;
    load->context = std::make_unique<SceneBuildContext>(world_, load->scene);
    load->context->defer(*builder);  // a copy: the registry may change while the load runs
    // Listed as not loaded, so GetSceneByName can find the scene while it is being built.
    scenes_.push_back({load->scene, false});
    return load;
}

// Runs the oldest queued piece and returns false if it threw. The active scene and the hold are
// switched for this piece alone; catching every exception here ensures that both are put back.
bool SceneManager::runPiece(Pending& load) {
    SceneBuilder piece = load.context->takeNext();
    const int previousActive = world_.activeScene();
    world_.setActiveScene(load.scene.handle());
    world_.openHold(load.hold);
    bool ok = true;
    try {
        if (piece) piece(*load.context);
    } catch (const std::exception& e) {
        Debug::Log("Scene '" + load.scene.name() + "' failed to build: " + e.what());
        ok = false;
    } catch (...) {
        Debug::Log("Scene '" + load.scene.name() + "' failed to build: unknown exception");
        ok = false;
    }
    world_.closeHold(load.hold);
    world_.setActiveScene(previousActive);
    if (!ok) return false;
    ++load.stepsDone;
    // The total counts only the pieces known so far. After one piece with two queued, progress is
    // 0.9 x 1/3 = 0.3; if the second then defers five more, 2 of 8 would give 0.225, and the max
    // below keeps 0.3.
    const std::size_t total = load.stepsDone + load.context->pendingCount();
    const float progress =
        load.context->hasPending()
            ? kPreparedProgress * static_cast<float>(load.stepsDone) / static_cast<float>(total)
            : kPreparedProgress;
    // A piece that defers more work must not make the bar go back.
    load.op->progress_ = std::max(load.op->progress_, progress);
    return true;
}

// Undoes a load that failed or was cut short. The operation ends as failed and done, but
// `completed` is not raised, so a caller waiting on the event alone hears nothing.
void SceneManager::abandon(Pending& load) {
    // Its objects never woke, so destroying them runs no hooks.
    for (GameObject* root : world_.rootObjects(load.scene.handle())) {
        Ref<GameObject> alive(root);
        if (alive) world_.destroyImmediate(root);
    }
    std::erase_if(scenes_, [&](const Record& record) { return record.scene == load.scene; });
    load.op->failed_ = true;
    load.op->done_ = true;
}

// Makes a fully built scene live. In Single mode the other loaded scenes go first; then the record
// is marked, so isLoaded is already true while the objects wake.
void SceneManager::activate(Pending& load) {
    if (load.mode == LoadSceneMode::Single) {
        // Handles are gathered first because unloadNow erases from scenes_, which would upset this
        // loop. Scenes still loading are left alone.
        std::vector<int> others;
        for (const Record& record : scenes_)
            if (record.loaded && !(record.scene == load.scene)) others.push_back(record.scene.handle());
        for (int handle : others) unloadNow(handle);
    }
    if (Record* record = findRecord(load.scene.handle())) record->loaded = true;

    const int previousActive = world_.activeScene();
    // What the objects create while they wake belongs to this scene.
    world_.setActiveScene(load.scene.handle());
    { world_.release(load.hold); }
    // Checked after waking, since a hook may have unloaded the earlier scene. An additive load
    // therefore becomes active itself when no loaded scene was active, as with the first load.
    const bool keepPrevious = load.mode == LoadSceneMode::Additive && isLoadedHandle(previousActive);
    world_.setActiveScene(keepPrevious ? previousActive : load.scene.handle());

    load.op->progress_ = 1;
    finish(*load.op);
}

// Callers set progress first and done_ is set before the event, so listeners see a finished
// operation.
void SceneManager::finish(AsyncOperation& op) {
    op.done_ = true;
    op.completed_.raise(op);
}

// Runs every piece, including those deferred along the way, with no step budget, and wakes the
// scene before returning. An unknown name or a piece that throws gives an invalid Scene.
Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    std::unique_ptr<Pending> load = beginLoad(name, mode);
    if (!load) return {};
    while (load->context->hasPending()) {
        if (!runPiece(*load)) {
            abandon(*load);
            return {};
        }
    }
    activate(*load);
    return load->scene;
}

// Builds nothing yet: pieces start in a later onFrameBegin. An unknown name gives null. The caller
// shares the operation, so it outlives the Pending entry.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    std::unique_ptr<Pending> load = beginLoad(name, mode);
    if (!load) return nullptr;
    std::shared_ptr<AsyncOperation> op = load->op;
    pending_.push_back(std::move(load));
    return op;
}

// --- unloading ---------------------------------------------------------------------------------------

void SceneManager::unloadNow(int handle) {
    auto found = std::find_if(scenes_.begin(), scenes_.end(),
                              [&](const Record& record) { return record.scene.handle() == handle; });
    if (found == scenes_.end() || !found->loaded) return;
    // The record goes before the objects, so during their teardown the scene reads as not loaded
    // and a nested unload of it returns at the check above.
    scenes_.erase(found);

    // What the departing objects create while they go must not land in the scene that is going.
    if (world_.activeScene() == handle) {
        // The first loaded scene in the list takes over, or none if no other is loaded.
        auto next =
            std::find_if(scenes_.begin(), scenes_.end(), [](const Record& record) { return record.loaded; });
        world_.setActiveScene(next == scenes_.end() ? World::kNoScene : next->scene.handle());
    }

    // All Refs are taken before the first destroy, because one root's teardown may destroy
    // another; that one then reads null and is skipped.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : world_.rootObjects(handle)) roots.emplace_back(root);
    // The engine keeps the memory until the frame ends, so whichever of these objects called us can
    // still return safely.
    for (const Ref<GameObject>& root : roots)
        if (GameObject* object = root.get()) world_.destroyImmediate(object);
}

// If several loaded scenes share the name, only the first in the list goes.
bool SceneManager::UnloadScene(std::string_view name) {
    const Record* record = findLoaded(name);
    if (!record) return false;
    unloadNow(record->scene.handle());
    return true;
}

bool SceneManager::UnloadScene(const Scene& scene) {
    if (!isLoadedHandle(scene.handle())) return false;
    unloadNow(scene.handle());
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    const Record* record = findLoaded(name);
    return record ? UnloadSceneAsync(record->scene) : nullptr;
}

// Repeated requests for one scene share an operation until it is done. A scene that is not loaded,
// or still loading, gives null.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    if (!isLoadedHandle(scene.handle())) return nullptr;
    for (const auto& pending : pending_)
        if (pending->op->kind() == AsyncOperation::Kind::Unload && pending->scene == scene &&
            !pending->op->isDone())
            return pending->op;  // already on its way out
    auto unload = std::make_unique<Pending>();
    unload->op = std::make_shared<AsyncOperation>(AsyncOperation::Kind::Unload);
    unload->scene = scene;
    std::shared_ptr<AsyncOperation> op = unload->op;
    pending_.push_back(std::move(unload));
    return op;
}

// --- the frame ---------------------------------------------------------------------------------------

void SceneManager::onFrameBegin() {
    // All loads share this budget in request order: at Normal, a first load with three pieces
    // leaves one for the next. Unloads use none of it.
    int budget = stepsPerFrame(priority_);
    // Completion callbacks may request more operations; those wait for the next frame.
    const std::size_t count = pending_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Pending& pending = *pending_[i];
        AsyncOperation& op = *pending.op;
        if (op.isDone()) continue;
        if (op.kind() == AsyncOperation::Kind::Unload) {
            // A direct UnloadScene or a Single load may have removed the scene since the request;
            // the operation completes all the same.
            if (isLoadedHandle(pending.scene.handle())) unloadNow(pending.scene.handle());
            op.progress_ = 1;
            finish(op);
            continue;
        }
        bool ok = true;
        while (ok && budget > 0 && pending.context->hasPending()) {
            ok = runPiece(pending);
            --budget;
        }
        if (!ok) {
            abandon(pending);
            continue;
        }
        // Needs no budget, so a load held at 0.9 wakes in the first frame that allows it.
        if (!pending.context->hasPending() && op.allowSceneActivation()) activate(pending);
    }
    // Finished entries go only after the loop, so the indices above stay right.
    std::erase_if(pending_, [](const auto& pending) { return pending->op->isDone(); });
}

// --- queries -----------------------------------------------------------------------------------------

SceneManager::Record* SceneManager::findRecord(int handle) {
    for (Record& record : scenes_)
        if (record.scene.handle() == handle) return &record;
    return nullptr;
}

const SceneManager::Record* SceneManager::findRecord(int handle) const {
    for (const Record& record : scenes_)
        if (record.scene.handle() == handle) return &record;
    return nullptr;
}

const SceneManager::Record* SceneManager::findLoaded(std::string_view name) const {
    for (const Record& record : scenes_)
        if (record.loaded && record.scene.name() == name) return &record;
    return nullptr;
}

bool SceneManager::isLoadedHandle(int handle) const {
    const Record* record = findRecord(handle);
    return record && record->loaded;
}

bool SceneManager::isLoaded(std::string_view name) const {
    return findLoaded(name) != nullptr;
}

bool SceneManager::isLoaded(const Scene& scene) const {
    return isLoadedHandle(scene.handle());
}

// A loaded scene wins over one of the same name still loading.
Scene SceneManager::GetSceneByName(std::string_view name) const {
    if (const Record* record = findLoaded(name)) return record->scene;
    for (const Record& record : scenes_)
        if (record.scene.name() == name) return record.scene;
    return {};
}

Scene SceneManager::GetActiveScene() const {
    const Record* record = findRecord(world_.activeScene());
    return record ? record->scene : Scene();
}

// Refuses a scene that is still loading or already gone.
bool SceneManager::SetActiveScene(const Scene& scene) {
    if (!isLoadedHandle(scene.handle())) return false;
    world_.setActiveScene(scene.handle());
    return true;
}

// The index follows the order in which loads began and can name a scene still loading.
Scene SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return {};
    return scenes_[static_cast<std::size_t>(index)].scene;
}

// An object whose scene id has no record here gives an invalid Scene.
Scene SceneManager::sceneOf(const GameObject* object) const {
    if (!object) return {};
    const Record* record = findRecord(object->scene());
    return record ? record->scene : Scene();
}

// Unloading destroys the roots carrying the scene's id, so giving a root the kept id takes it out
// of that list. Null and templates are ignored without a log line.
void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->isTemplate()) return;
    // A child goes when its root is destroyed, so moving the child alone would not keep it.
    if (object->transform()->parent()) {
        Debug::Log("DontDestroyOnLoad only works for root objects; " + object->name() +
                   " has a parent, so keep its root instead");
        return;
    }
    object->world().moveToScene(object, World::kKeptScene);
}

}  // namespace ringshot
