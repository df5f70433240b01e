/*
 * Owns a world's objects and steps them frame by frame. Activity flows from refreshHierarchy
 * through wakeObject to refreshLive, which queues newly live components in activations_; runStarts
 * calls their Start and merges them into the sorted lists that runTicks walks. Step routines run
 * between the Update and LateUpdate passes, and queued destruction follows both. Cloning and
 * placing use a WakeHold, which keeps new objects asleep until they are complete. Callbacks may
 * change nearly any list here, hence the index loops, the cleared slots and the lists moved out
 * before use.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unordered_map>

#include "platform/engine/Debug.h"

namespace ringshot {

namespace {

// The world that static access reaches. Worlds link back through previous_, so the one current
// before can be restored.
World* s_current = nullptr;
// Shared by all worlds and never reused: clearState takes a fresh id too, which makes values
// cached under the old one stale.
std::uint64_t s_nextId = 1;
// Every live world, for WorldServices::forget.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// The services while no world exists.
WorldServices& outsideServices() {
    static WorldServices services;
    return services;
}

// Game time accumulates in steps of the frame time; allow for the rounding of that sum so that a wait
// of exactly n frames resumes after n frames.
constexpr double kTimeSlack = 1e-9;

// The pointer must not be null; finishRoutine checks that before calling. Rethrowing is the way to
// get at the exception's type and text.
std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Instantiation: references copied while a clone is being made are remembered and pointed at the copy.

namespace detail {

// Set and cleared by instantiate together with s_clone, around the copying and the retargeting of
// references.
bool cloneInProgress = false;

namespace {
struct CloneContext {
    // Keyed by the liveness anchor of the original, so a reference can be looked up by the anchor
    // it holds.
    std::unordered_map<const Anchor*, Counterpart> counterparts;
    // Maps the address of a copied reference to the function that retargets it. A reference that
    // goes away during the copy has to be taken out through forgetCopiedRef, or instantiate would
    // write to a dead address.
    std::unordered_map<void*, void (*)(void*)> copiedRefs;

    void add(const Object& original, Object& copy) {
        counterparts[original.liveness()] = Counterpart{&original, &copy, copy.liveness()};
    }
};
CloneContext* s_clone = nullptr;
}  // namespace

void noteCopiedRef(void* ref, void (*retarget)(void*)) {
    if (s_clone) s_clone->copiedRefs[ref] = retarget;
}
void forgetCopiedRef(void* ref) {
    if (s_clone) s_clone->copiedRefs.erase(ref);
}
// Null means that no copy is under way or that the object lies outside the copied tree. The result
// points into the context's map, so it must not be kept beyond instantiate.
const Counterpart* clonedCounterpart(const Anchor* original) {
    if (!s_clone) return nullptr;
    auto found = s_clone->counterparts.find(original);
    return found == s_clone->counterparts.end() ? nullptr : &found->second;
}

}  // namespace detail

// Lower order_ runs first and the attachment serial breaks ties. Serials differ within a world, so
// the order is total and the same from run to run.
bool World::TickOrder::operator()(const Component* a, const Component* b) const {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->serial_ < b->serial_;
}

// ---------------------------------------------------------------------------------------------------

World::World(std::unique_ptr<Clock> clock) : previous_(s_current), id_(s_nextId++), clock_(std::move(clock)) {
    s_current = this;
    liveWorlds().push_back(this);
}

World::~World() {
    // Destroy everything as the engine does at shutdown: OnDisable and OnDestroy run, routines end; as
    // in a frame, this world is the current one meanwhile.
    World* outer = s_current == this ? previous_ : s_current;
    // Callbacks during the teardown may use static access, which has to reach this world and not
    // the one around it.
    s_current = this;
    shuttingDown_ = true;
    // Destroying a root takes its subtree along and leaves null slots. The index loop also reaches
    // objects that a callback appends meanwhile.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (object && !object->transform()->parent()) destroyObjectNow(object);
    }
    routines_.clear();
    deadComponents_.clear();
    deadObjects_.clear();
    objects_.clear();
    // Comes after the objects are gone, so their destructors can still reach the world's state.
    clearState();
    s_current = outer;
    if (s_current == this) s_current = previous_;
    // A world made later and still alive is current again when this one goes first.
    std::erase(liveWorlds(), this);
    // With worlds A, B and C made in that order, destroying B points C's previous_ at A; otherwise
    // the end of C would make a dead world current.
    for (World* world : liveWorlds())
        if (world->previous_ == this) world->previous_ = previous_;
}

void World::clearState() {
    // Values fetched through a WorldLocal's cache belong to the old id; state made while this runs (a
    // destructor that touches class-wide state) is cleared too.
    id_ = s_nextId++;
    while (!states_.empty()) {
        // Moved out first, so a destructor that makes new state fills a fresh list instead of the
        // one being emptied. The outer loop repeats until a round leaves nothing new, and each
        // list is emptied from its back.
        std::vector<std::unique_ptr<StateSlot>> going = std::move(states_);
        states_.clear();
        stateByKey_.clear();
        while (!going.empty()) going.pop_back();
    }
}

// Remembers whichever world was current, even none, and restores it on leaving. Scopes must
// therefore end in the reverse order of their creation.
World::Scope::Scope(World& world) : outer_(s_current) {
    s_current = &world;
}

World::Scope::~Scope() {
    s_current = outer_;
}

WorldServices& WorldServices::active() {
    return s_current ? s_current->services() : outsideServices();
}

void WorldServices::forget(const void* service) {
    // Compares addresses, so the caller must pass the pointer as the set's field would hold it.
    // Each slot is tested separately, as one object may fill several.
    auto clear = [service](WorldServices& set) {
        if (set.input == service) set.input = nullptr;
        if (set.preferences == service) set.preferences = nullptr;
        if (set.audio == service) set.audio = nullptr;
        if (set.store == service) set.store = nullptr;
        if (set.scenes == service) set.scenes = nullptr;
    };
    clear(outsideServices());
    for (World* world : liveWorlds()) clear(world->services());
}

// The visitor must not create or destroy a world, since that would change the list being walked.
void WorldServices::forEach(void (*visit)(WorldServices&)) {
    visit(outsideServices());
    for (World* world : liveWorlds()) visit(world->services());
}

World& World::current() {
    // The function returns a reference, so there is no empty result to give back.
    if (!s_current) {
        std::fputs("ringshot: no World exists; create one before using the engine\n", stderr);
        std::abort();
    }
    return *s_current;
}

bool World::hasCurrent() {
    return s_current != nullptr;
}

// --- objects ---------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* object = owned.get();
    // slot_ must match the index of the push_back below, because freeObject finds the owning
    // pointer through it.
    object->slot_ = objects_.size();
    object->serial_ = nextSerial_++;
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    registerObject(object, parent);
    return object;
}

GameObject* World::createTemplate(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* object = owned.get();
    // Must be set before registerObject, which picks the scene by it and passes it to
    // refreshHierarchy, where a template counts as inactive.
    object->template_ = true;
    object->slot_ = objects_.size();
    object->serial_ = nextSerial_++;
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    registerObject(object, nullptr);
    return object;
}

void World::registerObject(GameObject* object, Transform* parent) {
    // The innermost hold collects the object and wakes it later, or hands it to the hold around
    // it.
    if (!holds_.empty()) holds_.back()->objects_.emplace_back(object);
    auto transform = std::make_unique<Transform>();
    object->transform_ = transform.get();
    object->scene_ = object->template_ ? kTemplateScene : activeScene_;
    // The Transform is the first component attached, and cloneTree relies on finding it at index
    // 0.
    object->attach(std::move(transform));
    if (parent) {
        // Linked directly instead of through SetParent: a new object has no world pose to
        // preserve. Template flag and scene come from the parent, replacing those chosen above.
        object->transform_->parent_ = parent;
        parent->children_.push_back(object->transform_);
        object->template_ = parent->gameObject()->template_;
        object->scene_ = parent->gameObject()->scene_;
    }
    refreshHierarchy(object);
}

void World::attachComponent(GameObject* object, Component* component) {
    component->owner_ = object;
    component->serial_ = nextSerial_++;
    // Read once here; the tick lists sort by the stored value.
    component->order_ = component->executionOrder();
    if (object->activeInHierarchy_ && !isHeld(object)) {
        // Set before the call, so that a wakeObject triggered from within Awake does not call it a
        // second time. A component on an inactive or held object waits for wakeObject instead.
        component->awoken_ = true;
        component->Awake();
        refreshLive(component);
    }
}

// Looks through the outer holds as well, so an object stays asleep until no open hold lists it.
bool World::isHeld(const GameObject* object) const {
    for (const WakeHold* hold : holds_)
        for (const auto& held : hold->objects_)
            if (held.get() == object) return true;
    return false;
}

void World::refreshHierarchy(GameObject* object) {
    GameObject* parent = object->parentObject();
    bool active = object->activeSelf_ && !object->template_ && !object->destroying_ &&
                  (parent ? parent->activeInHierarchy_ : true);
    if (active != object->activeInHierarchy_) {
        // Stored before any callback runs: wakeObject stops when it is false, and refreshLive
        // derives the live state from it.
        object->activeInHierarchy_ = active;
        if (active)
            wakeObject(object);
        else
            for (std::size_t i = 0; i < object->components_.size(); ++i)
                refreshLive(object->components_[i].get());
    }
    // Children follow; they may have their own reasons to stay inactive.
    for (std::size_t i = 0; i < object->childCount(); ++i) {
        GameObject* child = object->childObject(i);
        // A child whose state does not change is skipped with its subtree. Under a parent that
        // becomes active, a child switched off by itself is such a case.
        bool childActive = child->activeSelf_ && active && !child->destroying_;
        if (childActive != child->activeInHierarchy_) refreshHierarchy(child);
    }
}

void World::wakeObject(GameObject* object) {
    if (isHeld(object)) return;
    // Awake may add components; index loop on purpose.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* component = object->components_[i].get();
        // An Awake or OnEnable may have deactivated the object. The remaining components then
        // sleep until it is activated again.
        if (!object->activeInHierarchy_) return;
        if (component->destroyed_) continue;
        if (!component->awoken_) {
            component->awoken_ = true;
            component->Awake();
        }
        refreshLive(component);
    }
}

void World::refreshLive(Component* component) {
    GameObject* object = component->owner_;
    // All these conditions have to hold for a component to tick. Whoever changes one of them calls
    // this function, which compares with the stored state, so repeated calls do nothing and
    // OnEnable and OnDisable alternate.
    bool live = !component->destroyed_ && component->awoken_ && component->enabled_ && object &&
                object->activeInHierarchy_ && !object->destroying_;
    if (live == component->live_) return;
    // Stored before the callbacks, so a nested call sees the new state and startRoutine refuses
    // routines from within OnDisable.
    component->live_ = live;
    if (live) {
        // A component switched off and on again before runStarts is still queued, and the flag
        // keeps it from being queued twice.
        if (!component->pendingActivation_) {
            component->pendingActivation_ = true;
            activations_.emplace_back(component);
        }
        component->OnEnable();
    } else {
        // The entry is cleared and not erased, because runTicks may be walking this list by index;
        // mergeTickLists closes the gap later.
        if (component->tickSlot_ >= 0) {
            ticks_[static_cast<std::size_t>(component->tickSlot_)] = nullptr;
            component->tickSlot_ = -1;
            ticksNeedCompaction_ = true;
        }
        if (component->lateSlot_ >= 0) {
            lateTicks_[static_cast<std::size_t>(component->lateSlot_)] = nullptr;
            component->lateSlot_ = -1;
            ticksNeedCompaction_ = true;
        }
        component->OnDisable();
        component->StopAllCoroutines();
    }
}

void World::onReparented(GameObject* object) {
    GameObject* parent = object->parentObject();
    // A child always shares its parent's scene, so the subtree moves along. An object made a root
    // keeps the scene it had.
    if (parent && parent->scene_ != object->scene_ && !object->template_) moveToScene(object, parent->scene_);
    refreshHierarchy(object);
}

void World::moveToScene(GameObject* root, int scene) {
    root->scene_ = scene;
    for (std::size_t i = 0; i < root->childCount(); ++i) moveToScene(root->childObject(i), scene);
}

// Inactive objects are not found. Objects are appended and their order is kept, so among equal
// names the oldest wins.
GameObject* World::find(std::string_view name) const {
    for (const auto& object : objects_)
        if (object && object->activeInHierarchy_ && !object->destroying_ && object->name_ == name)
            return object.get();
    return nullptr;
}

// Unlike find, this includes inactive objects.
std::vector<GameObject*> World::rootObjects(int scene) const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (object && !object->destroying_ && object->scene_ == scene && !object->transform_->parent())
            roots.push_back(object.get());
    return roots;
}

std::size_t World::tickCount() const {
    return static_cast<std::size_t>(std::count_if(ticks_.begin(), ticks_.end(), [](auto* c) { return c; }));
}

// --- holds -------------------------------------------------------------------------------------------

void World::openHold(WakeHold& hold) {
    holds_.push_back(&hold);
}

// Closing a hold that is not open changes nothing.
void World::closeHold(WakeHold& hold) {
    std::erase(holds_, &hold);
}

void World::release(WakeHold& hold) {
    // The hold has to be closed first, or wakeObject would still treat its objects as held. The
    // list is moved out because the Awake calls below run game code.
    closeHold(hold);
    auto objects = std::move(hold.objects_);
    hold.objects_.clear();
    // Objects destroyed meanwhile read as null. Inactive ones are passed over and get their Awake
    // when they are first activated.
    for (const auto& object : objects)
        if (GameObject* live = object.get(); live && live->activeInHierarchy_) wakeObject(live);
}

// --- instantiation -----------------------------------------------------------------------------------

GameObject* World::cloneTree(const GameObject& original, Transform* parent) {
    // Copies parents before children and needs s_clone to be set. The caller's open hold keeps the
    // copies from waking while they are incomplete.
    GameObject* copy = createObject(original.name_, parent);
    copy->layer_ = original.layer_;
    copy->tag_ = original.tag_;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_->localPosition_ = original.transform_->localPosition_;
    copy->transform_->localRotation_ = original.transform_->localRotation_;
    copy->transform_->localScale_ = original.transform_->localScale_;
    detail::s_clone->add(original, *copy);
    // createObject already made the copy's Transform, so its pair is recorded here and the loop
    // below starts at 1.
    detail::s_clone->add(*original.transform_, *copy->transform_);
    for (std::size_t i = 1; i < original.components_.size(); ++i) {
        const Component& component = *original.components_[i];
        if (component.destroyed_) continue;
        if (!component.cloner_) {
            Debug::Log("Instantiate: a component of " + original.name_ +
                       " cannot be copied and was left out");
            continue;
        }
        std::unique_ptr<Component> componentCopy = component.cloner_(component);
        // Passed on so that the copy can itself be cloned.
        componentCopy->cloner_ = component.cloner_;
        detail::s_clone->add(component, *componentCopy);
        copy->attach(std::move(componentCopy));
    }
    for (Transform* child : original.transform_->children_) cloneTree(*child->gameObject(), copy->transform_);
    return copy;
}

GameObject* World::instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    detail::CloneContext context;
    detail::s_clone = &context;
    detail::cloneInProgress = true;
    // Keeps Awake from running before references, scene and parent are final.
    WakeHold hold;
    openHold(hold);
    const int scene = activeScene_;
    // Copied without a parent on purpose: if the target were the original itself, the copy would
    // become one of the children cloneTree is about to walk, and the recursion would not end.
    GameObject* copy = cloneTree(original, nullptr);
    copy->template_ = false;
    copy->scene_ = scene;
    // Done once the whole tree exists, because a component may refer to an object that is copied
    // later than itself.
    for (const auto& [ref, retarget] : context.copiedRefs) retarget(ref);
    detail::cloneInProgress = false;
    detail::s_clone = nullptr;
    // The hold lists each object cloneTree created, so this also clears the template flag of the
    // descendants.
    for (const auto& object : hold.objects_) {
        object->template_ = false;
        object->scene_ = scene;
    }
    // The copy of a copy gets the suffix twice: Box(Clone)(Clone).
    copy->name_ += "(Clone)";
    if (parent) copy->transform_->SetParent(parent, worldPositionStays);
    copy->transform_->markDirty();
    // createObject worked out the activity before activeSelf_ was copied, so it is computed again
    // here, still without waking anything.
    for (const auto& object : hold.objects_) refreshHierarchy(object.get());
    closeHold(hold);
    // Inside an outer hold the objects are handed over and wake when that one is released;
    // otherwise they wake now, before the caller gets the copy.
    if (!holds_.empty()) {
        auto& outer = holds_.back()->objects_;
        outer.insert(outer.end(), hold.objects_.begin(), hold.objects_.end());
    } else {
        release(hold);
    }
    return copy;
}

GameObject* World::instantiate(const GameObject& original, const vec3& position, const quat& rotation,
                               Transform* parent) {
    // Place it before it wakes, so Awake sees the final pose.
    WakeHold hold;
    openHold(hold);
    // The inner call finds this hold open and leaves its objects to it. The parent's pose need not
    // be preserved against, as the next line sets the world position and rotation.
    GameObject* copy = instantiate(original, parent, false);
    copy->transform_->SetPositionAndRotation(position, rotation);
    closeHold(hold);
    if (!holds_.empty()) {
        auto& outer = holds_.back()->objects_;
        outer.insert(outer.end(), hold.objects_.begin(), hold.objects_.end());
    } else {
        release(hold);
    }
    return copy;
}

// --- destruction -------------------------------------------------------------------------------------

void World::destroy(Object* object, float delaySeconds) {
    // Nothing ends here: even without a delay the object lives until processDestroys. Delays count
    // game time, so they stretch when timeScale is below 1, and the stored reference reads as null
    // if the object goes earlier.
    if (!object) return;
    if (delaySeconds > 0)
        timedDestroys_.push_back({time_.time + delaySeconds, Ref<Object>(object)});
    else
        destroyQueue_.emplace_back(object);
}

void World::destroyImmediate(Object* object) {
    // A null pointer fails both casts and is ignored.
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        destroyObjectNow(gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        destroyComponentNow(component);
    }
}

void World::destroyObjectNow(GameObject* object) {
    if (object->destroying_) return;
    // Lists the tree level by level, parents before children, so the freeing at the end can run
    // backwards from the leaves.
    std::vector<GameObject*> subtree{object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (std::size_t c = 0; c < subtree[i]->childCount(); ++c)
            subtree.push_back(subtree[i]->childObject(c));
    // The whole tree is marked before any callback runs. A destroy from within OnDisable or
    // OnDestroy then returns at once, and refreshLive cannot bring a component back to life.
    for (GameObject* node : subtree) node->destroying_ = true;
    for (GameObject* node : subtree) {
        for (std::size_t i = 0; i < node->components_.size(); ++i) refreshLive(node->components_[i].get());
        node->activeInHierarchy_ = false;
    }
    // OnDestroy starts after each node has been disabled, and components that never had their
    // Awake are left out.
    for (GameObject* node : subtree)
        for (std::size_t i = 0; i < node->components_.size(); ++i) {
            Component* component = node->components_[i].get();
            if (component->awoken_ && !component->destroyed_) component->OnDestroy();
        }
    for (GameObject* node : subtree)
        for (auto& component : node->components_) {
            component->destroyed_ = true;
            component->StopAllCoroutines();
        }
    object->transform_->detachFromParent();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) freeObject(*it);
}

void World::freeObject(GameObject* object) {
    std::size_t slot = object->slot_;
    --liveObjects_;
    // References read as empty at once; the memory goes at the end of the frame, when no game code that
    // might belong to the object is running any more.
    object->expire();
    for (auto& component : object->components_) component->expire();
    // Leaves a null slot instead of erasing it, so the slot_ of other objects stays right.
    deadObjects_.push_back(std::move(objects_[slot]));
}

void World::destroyComponentNow(Component* component) {
    GameObject* object = component->owner_;
    if (!object || component->destroyed_) return;
    if (component == object->transform_) {
        Debug::Log("Destroy: a Transform cannot be removed; destroy its GameObject instead");
        return;
    }
    // Set first: it makes refreshLive take the component out of the tick lists, and a second
    // destroy from a callback returns early.
    component->destroyed_ = true;
    refreshLive(component);
    if (component->awoken_) component->OnDestroy();
    component->StopAllCoroutines();
    auto& list = object->components_;
    // Searched for after the callbacks, since they may have added or removed components.
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (found == list.end()) return;
    component->expire();
    deadComponents_.push_back(std::move(*found));
    list.erase(found);
}

void World::processDestroys() {
    for (auto& timed : timedDestroys_)
        if (timed.target && time_.time + kTimeSlack >= timed.due) {
            destroyQueue_.push_back(timed.target);
            timed.target = nullptr;
        }
    // Also drops entries whose target was destroyed in some other way before its time.
    std::erase_if(timedDestroys_, [](const TimedDestroy& timed) { return !timed.target; });
    // OnDestroy may destroy more; those go in the same frame.
    while (!destroyQueue_.empty()) {
        // Moved out because callbacks append to destroyQueue_. An object queued twice reads as
        // null the second time.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& target : queue)
            if (Object* object = target.get()) destroyImmediate(object);
    }
    // Compacts when more than half the slots are empty: 100 slots with 49 live objects are
    // compacted, with 50 they are not, and lists of up to 64 slots are left alone. Slots have to
    // be renumbered afterwards.
    if (liveObjects_ * 2 < objects_.size() && objects_.size() > 64) {
        std::erase_if(objects_, [](const auto& object) { return !object; });
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    }
}

// --- the frame ---------------------------------------------------------------------------------------

void World::runFrames(int count) {
    for (int i = 0; i < count; ++i) runFrame();
}

void World::runFor(double seconds) {
    // Measures game time, so one second at timeScale 0.5 takes two seconds' worth of frames. The
    // slack avoids an extra frame when the sum falls just short.
    double end = time_.time + seconds - kTimeSlack;
    while (time_.time < end) runFrame();
}

void World::runFrame() {
    World* outer = s_current;
    s_current = this;

    // A step of 0.02 at timeScale 0.5 gives an unscaledDeltaTime of 0.02 and a deltaTime of 0.01.
    // The totals add the double values, not the rounded floats.
    double step = clock_->nextFrame();
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(step);
    time_.deltaTime = static_cast<float>(step * time_.timeScale);
    time_.unscaledTime += step;
    time_.time += step * time_.timeScale;

    frameBegin_.raise();
    // Runs before the ticks, so a component enabled earlier gets its Start and its first Update in
    // the same frame.
    runStarts();
    runTicks(ticks_, false);
    runRoutines();
    runTicks(lateTicks_, true);
    processDestroys();
    frameEnd_.raise();
    // Memory is released after frameEnd_, so its listeners too can still touch what was destroyed
    // in this frame.
    deadComponents_.clear();
    deadObjects_.clear();

    s_current = outer;
}

void World::runStarts() {
    // Starts may enable more components; those start in this frame too.
    for (std::size_t i = 0; i < activations_.size(); ++i) {
        Component* component = activations_[i].get();
        if (!component) continue;
        // Cleared even when the component is no longer live, or a later enable would not queue it
        // again.
        component->pendingActivation_ = false;
        if (!component->live_) continue;
        if (!component->started_) {
            // Set before the call, so a Start that throws is not tried again and a re-enabled
            // component does not start twice.
            component->started_ = true;
            try {
                component->Start();
            } catch (const std::exception& e) {
                Debug::Log(std::string("Start of ") + component->name() + " failed: " + e.what());
            }
            // Start may have destroyed or disabled its own component.
            if (!activations_[i] || !component->live_) continue;
        }
        if (component->tickSlot_ < 0 || component->lateSlot_ < 0) incoming_.push_back(component);
    }
    activations_.clear();
    mergeTickLists();
}

void World::mergeTickLists() {
    if (incoming_.empty() && !ticksNeedCompaction_) return;
    // Just the newcomers are sorted; the lists are already in order, and merging keeps them so. A
    // re-enabled component keeps its serial_ and so returns to its former place.
    std::sort(incoming_.begin(), incoming_.end(), TickOrder{});
    auto merge = [&](std::vector<Component*>& list, bool late) {
        std::erase(list, nullptr);
        std::size_t middle = list.size();
        for (Component* component : incoming_) {
            // Decided per list: a component may still sit in one of them, or take part in just
            // one.
            bool skip = late ? (component->noLateUpdate_ || component->lateSlot_ >= 0)
                             : (component->noUpdate_ || component->tickSlot_ >= 0);
            if (!skip) list.push_back(component);
        }
        std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(middle), list.end(),
                           TickOrder{});
        // Gaps were closed and entries moved, so each stored index is renewed.
        for (std::size_t i = 0; i < list.size(); ++i)
            (late ? list[i]->lateSlot_ : list[i]->tickSlot_) = static_cast<int>(i);
    };
    merge(ticks_, false);
    merge(lateTicks_, true);
    incoming_.clear();
    ticksNeedCompaction_ = false;
}

void World::runTicks(std::vector<Component*>& list, bool late) {
    // Entries of components that stop during the pass are cleared, never erased, so indices hold.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* component = list[i];
        if (!component) continue;
        // A failing component is logged and stays in the list, and the others still get their
        // tick.
        try {
            if (late)
                component->LateUpdate();
            else
                component->Update();
        } catch (const std::exception& e) {
            Debug::Log(std::string(late ? "LateUpdate" : "Update") + " of " + component->name() +
                       " failed: " + e.what());
        }
        if (list[i] != component) continue;  // gone during its own tick
        // The flag is looked at after the call, which may have set it. mergeTickLists then leaves
        // the component out of this list from now on.
        if (late ? component->noLateUpdate_ : component->noUpdate_) {
            list[i] = nullptr;
            (late ? component->lateSlot_ : component->tickSlot_) = -1;
            ticksNeedCompaction_ = true;
        }
    }
}

// --- step routines -----------------------------------------------------------------------------------

Coroutine World::startRoutine(Component* owner, Routine routine) {
    if (!routine) return {};
    // Routines end when their owner stops being live, so one must not begin on an owner that
    // already has.
    if (!owner->live_) {
        Debug::Log("Coroutine couldn't be started because " + owner->name() + " is inactive or disabled");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    // From here the state owns the coroutine frame, and finishRoutine destroys it.
    state->handle = routine.release();
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->order = nextRoutineOrder_++;
    // Entered in both lists before the first resume, because the body may finish or stop its
    // owner's routines right away.
    routines_.push_back(state);
    owner->routines_.push_back(state);
    // The body runs up to its first wait within this call, not in the next frame.
    resumeRoutine(state);
    return Coroutine(state);
}

bool World::routineDue(const RoutineState& state) const {
    // A routine that yielded in frame 7 is due in frame 8 at the earliest.
    const bool laterFrame = state.yieldFrame < time_.frameCount;
    switch (state.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return laterFrame;
        case WaitKind::GameTime:
            return laterFrame && time_.time + kTimeSlack >= state.until;
        case WaitKind::RealTime:
            return laterFrame && time_.unscaledTime + kTimeSlack >= state.until;
        case WaitKind::Routine:
            // Does not ask for a later frame, so a waiter placed after the awaited routine goes on
            // in the same pass.
            return !state.waitFor || state.waitFor->done;
        case WaitKind::Condition:
            // A missing condition counts as met.
            return laterFrame && (!state.condition || state.condition());
    }
    return false;
}

void World::runRoutines() {
    // Routines started during the pass are appended and seen by it, but wait at least until the next
    // frame unless they wait for another routine that ends later in this pass.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // A copy of the pointer, because resuming may append to routines_ and move its elements.
        std::shared_ptr<RoutineState> state = routines_[i];
        if (state->done || state->running) continue;
        if (routineDue(*state)) resumeRoutine(state);
    }
    // Finished routines stay in the list until the pass is over, so the indices hold.
    std::erase_if(routines_, [](const auto& state) { return state->done; });
}

void World::resumeRoutine(const std::shared_ptr<RoutineState>& state) {
    state->running = true;
    // The old wait is cleared before resuming, so that what the body sets at its next wait is not
    // overwritten.
    state->wait = WaitKind::None;
    state->waitFor.reset();
    state->condition = nullptr;
    state->handle.resume();
    state->running = false;
    if (state->handle.done() || state->stopRequested) finishRoutine(state);
}

void World::finishRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->done) return;
    // Set before the frame is destroyed: destructors of its locals may run code that stops this
    // routine again, and that call then returns at once.
    state->done = true;
    if (state->handle) {
        if (state->handle.promise().error)
            Debug::Log("A step routine of " + state->owner->name() +
                       " failed: " + describe(state->handle.promise().error));
        state->handle.destroy();
        state->handle = {};
    }
    // Leaves the owner's list here; the entry in routines_ goes at the end of a runRoutines pass.
    if (Component* owner = state->owner) std::erase(owner->routines_, state);
    state->waitFor.reset();
    state->condition = nullptr;
}

void World::stopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->done) return;
    // A coroutine frame must not be destroyed while its body is executing, so a routine that stops
    // itself is just flagged, and resumeRoutine finishes it after it suspends.
    if (state->running)
        state->stopRequested = true;  // it ends at its next wait
    else
        finishRoutine(state);
}

}  // namespace ringshot
