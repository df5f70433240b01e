/*
 * Drives a scene manager over a real world and compares the exact order of engine calls with what
 * is expected. Probe components write each call into a journal that the fixture owns, and most
 * tests load some scenes, clear the journal, take one step and read what that step caused. Scenes
 * are builders stored in a registry by name, so a load runs a builder, keeps its objects asleep
 * and then wakes them. A background load makes its progress inside the world's frames, so nothing
 * moves until a test runs one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"

namespace ringshot {
namespace {

using Journal = std::vector<std::string>;

// Notes "label:Hook" for every engine call it gets.
class Probe : public Component {
public:
    // Shared by all probes and pointing at the running test's journal. It is null outside the
    // fixture's lifetime, and calls that arrive then are dropped.
    static inline Journal* journal = nullptr;
    std::string label;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void note(const std::string& hook) const {
        if (journal) journal->push_back(label + ":" + hook);
    }
};

// A probe made outside a scene build has no such sleep to rely on, so the tests that make one
// clear the journal before they compare it.
GameObject* makeProbe(const std::string& label, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(label, parent);
    object->AddComponent<Probe>()->label = label;  // scene objects sleep while built: the label is in time
    return object;
}

// A scene of one probe object per label, each in a piece of its own so that a background load needs a
// step per object.
SceneBuilder probes(std::vector<std::string> labels) {
    // The labels are captured by value because the registry keeps the builder and runs it long
    // after this function has returned. There has to be at least one label. With g1, g2 and g3 the
    // builder makes g1 itself and defers two more pieces.
    return [labels](SceneBuildContext& context) {
        makeProbe(labels.front());
        for (std::size_t i = 1; i < labels.size(); ++i)
            context.defer([label = labels[i]](SceneBuildContext&) { makeProbe(label); });
    };
}

// Picks the lines of the probes whose label starts with the given letter and keeps their order, so
// a test can ignore the scenes running alongside.
Journal only(const Journal& journal, char prefix) {
    Journal picked;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(picked),
                 [&](const std::string& line) { return line.front() == prefix; });
    return picked;
}

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        Debug::setEcho(false);
        Debug::clear();
        Probe::journal = &journal;
        // Registering only stores the builders; no object exists until a scene is loaded.
        registry.add("A", probes({"a"}));
        registry.add("B", probes({"b"}));
        registry.add("C", probes({"c"}));
        registry.add("Game", probes({"g1", "g2", "g3"}));
    }
    ~SceneManagerTest() override {
        // Runs before the members are destroyed, so calls made while the world is torn down are
        // not written to the journal.
        Probe::journal = nullptr;
        Debug::setEcho(true);
    }

    Journal journal;  // outlives the world
    World world;
    SceneRegistry registry;
    // Declared last and so destroyed first, while the world and the registry it was given still
    // exist.
    SceneManager scenes{world, registry};
};

TEST_F(SceneManagerTest, BackgroundLoadKeepsFramesRunningAndWaitsAtTheGate) {
    scenes.LoadScene("A", LoadSceneMode::Single);
    // Lets the first scene get its Start and first Update over with, so that the journal holds
    // nothing but plain updates from here on.
    world.runFrame();
    journal.clear();

    scenes.setBackgroundLoadingPriority(ThreadPriority::Low);
    auto op = scenes.LoadSceneAsync("Game", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    op->setAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);

    std::vector<float> progress;
    for (int frame = 0; frame < 6; ++frame) {
        world.runFrame();
        progress.push_back(op->progress());
    }
    // Building fills the range up to 0.9. At low priority each frame builds one of the three
    // pieces, which gives 0.3, 0.6 and 0.9, and then the value holds while activation is not
    // allowed.
    EXPECT_THAT(progress,
                ::testing::Pointwise(::testing::FloatNear(1e-6f), {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(progress.back(), 0.9f) << "exactly 0.9, so that a test of progress < 0.9 lets it through";
    EXPECT_EQ(journal, Journal(6, "a:Update")) << "the loaded scene ticks on; the new one sleeps";
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(scenes.isLoaded("Game"));
    // A scene still being prepared can be found by name and its roots counted, although isLoaded
    // denies it.
    EXPECT_EQ(scenes.GetSceneByName("Game").rootCount(), 3) << "prepared, but asleep";

    int completions = 0;
    // The handler must find the work finished: the scene counts as loaded before the operation
    // reports completion.
    op->completed().add([&](AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
        EXPECT_TRUE(scenes.isLoaded("Game"));
    });
    op->setAllowSceneActivation(true);
    journal.clear();
    world.runFrame();

    // Activation takes a single frame. Each object gets Awake and OnEnable together in building
    // order, then Start runs for all three, and after that their first Update.
    EXPECT_EQ(only(journal, 'g'),
              (Journal{"g1:Awake", "g1:OnEnable", "g2:Awake", "g2:OnEnable", "g3:Awake", "g3:OnEnable",
                       "g1:Start", "g2:Start", "g3:Start", "g1:Update", "g2:Update", "g3:Update"}));
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(scenes.isLoaded("Game"));
    EXPECT_TRUE(scenes.isLoaded("A")) << "an additive load replaces nothing";
    EXPECT_EQ(scenes.GetActiveScene().name(), "A") << "an additive load leaves the active scene";

    // A further frame must not report the same completion again.
    world.runFrame();
    EXPECT_EQ(completions, 1);
}

// The game's own gate: poll every 0.1 s until the load reports 0.9, then let it in.
class Gate : public Component {
public:
    // Has to be set before Start runs, as the routine reads it at once; the test assigns it before
    // running a frame.
    std::shared_ptr<AsyncOperation> op;
    // Negative until the gate opens, so a time above zero proves that the routine got through its
    // loop.
    double releasedAt = -1;

    void Start() override { StartCoroutine(enterScene()); }
    // The progress is tested before the first wait, so a load that is already prepared is let in
    // without delay.
    Routine enterScene() {
        while (op->progress() < 0.9f) co_await WaitForSeconds(0.1f);
        releasedAt = Time::time();
        op->setAllowSceneActivation(true);
    }
};

TEST_F(SceneManagerTest, PollingGateReleasesThePreparedSceneOnTheNextFrame) {
    scenes.setBackgroundLoadingPriority(ThreadPriority::Low);
    auto op = scenes.LoadSceneAsync("Game", LoadSceneMode::Additive);
    op->setAllowSceneActivation(false);
    GameObject* loader = GameObject::Create("loader");
    // Keeps the loader out of the scenes, so its routine does not depend on one of them staying
    // loaded.
    DontDestroyOnLoad(loader);
    Gate* gate = loader->AddComponent<Gate>();
    gate->op = op;

    world.runFor(1.0);
    EXPECT_GT(gate->releasedAt, 0.0);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(scenes.isLoaded("Game"));
    // The loader carries no probe, so the first line in the journal comes from the prepared scene
    // waking.
    EXPECT_EQ(journal.front(), "g1:Awake");
}

// The priority to set and the number of frames in which a scene of eight pieces must then be
// ready.
struct PriorityCase {
    ThreadPriority priority;
    int framesToPrepare;
};

class LoadingPriority : public SceneManagerTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(LoadingPriority, SetsHowManyPiecesAFrameBuilds) {
    std::vector<std::string> labels;
    for (int i = 0; i < 8; ++i) labels.push_back("p" + std::to_string(i));
    registry.add("Big", probes(labels));
    scenes.setBackgroundLoadingPriority(GetParam().priority);
    auto op = scenes.LoadSceneAsync("Big", LoadSceneMode::Additive);
    op->setAllowSceneActivation(false);

    int frames = 0;
    // The limit of 20 frames makes a load that gets stuck fail the test instead of hanging it.
    while (op->progress() < 0.9f && frames < 20) {
        world.runFrame();
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().framesToPrepare);
    EXPECT_EQ(scenes.GetSceneByName("Big").rootCount(), 8);
}

// With eight pieces to build, these counts mean 1, 2 and 4 pieces a frame for the first three
// priorities, and at least 8 for High.
INSTANTIATE_TEST_SUITE_P(Priorities, LoadingPriority,
                         ::testing::Values(PriorityCase{ThreadPriority::Low, 8},
                                           PriorityCase{ThreadPriority::BelowNormal, 4},
                                           PriorityCase{ThreadPriority::Normal, 2},
                                           PriorityCase{ThreadPriority::High, 1}));

TEST_F(SceneManagerTest, SingleLoadReplacesEveryLoadedSceneButKeptObjects) {
    scenes.LoadScene("A", LoadSceneMode::Additive);
    scenes.LoadScene("B", LoadSceneMode::Additive);
    GameObject* kept = makeProbe("k");
    DontDestroyOnLoad(kept);
    // The reference turns false if its object is destroyed, so it can be tested after the load,
    // where a plain pointer could not.
    Ref<GameObject> keptRef(kept);
    world.runFrame();
    journal.clear();

    Scene c = scenes.LoadScene("C", LoadSceneMode::Single);

    // The whole exchange happens inside the call, with no frame run: the old scenes go first, in
    // the order they were loaded, and then the new one wakes. Its Start has to wait for the next
    // frame, and the kept object is not touched.
    EXPECT_EQ(journal,
              (Journal{"a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy", "c:Awake", "c:OnEnable"}));
    EXPECT_FALSE(scenes.isLoaded("A"));
    EXPECT_FALSE(scenes.isLoaded("B"));
    EXPECT_TRUE(c.isLoaded());
    EXPECT_EQ(scenes.sceneCount(), 1);
    EXPECT_EQ(scenes.GetActiveScene(), c);
    ASSERT_TRUE(keptRef);
    journal.clear();
    world.runFrame();
    // Start comes before the frame's updates, and the kept object, being older, is updated ahead
    // of the new scene's.
    EXPECT_EQ(journal, (Journal{"c:Start", "k:Update", "c:Update"}));
}

TEST_F(SceneManagerTest, BackgroundSingleLoadReplacesOnlyAtActivation) {
    scenes.LoadScene("A", LoadSceneMode::Additive);
    GameObject* kept = makeProbe("k");
    DontDestroyOnLoad(kept);
    world.runFrame();

    auto op = scenes.LoadSceneAsync("C", LoadSceneMode::Single);
    op->setAllowSceneActivation(false);
    // Three frames are more than a scene of one piece needs, so by now only the gate holds it
    // back.
    world.runFrames(3);
    EXPECT_TRUE(scenes.isLoaded("A")) << "the old scene stays until the new one may come in";

    journal.clear();
    op->setAllowSceneActivation(true);
    world.runFrame();
    // Everything falls into one frame: the old scene is taken down, the new one wakes and starts,
    // and then the updates run. The old scene gets no Update in that frame.
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "a:OnDestroy", "c:Awake", "c:OnEnable", "c:Start", "k:Update",
                                "c:Update"}));
    EXPECT_FALSE(scenes.isLoaded("A"));
    EXPECT_EQ(scenes.GetActiveScene().name(), "C");
    EXPECT_EQ(world.rootObjects(World::kKeptScene).size(), 1u);
}

TEST_F(SceneManagerTest, SynchronousUnloadRunsOnDestroyAtOnce) {
    scenes.LoadScene("A", LoadSceneMode::Additive);
    scenes.LoadScene("B", LoadSceneMode::Additive);
    world.runFrame();
    journal.clear();

    EXPECT_TRUE(scenes.UnloadScene("A"));
    // No frame has run since the call, so both hooks must have been called before it returned.
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(scenes.isLoaded("A"));
    EXPECT_EQ(world.find("a"), nullptr);
    EXPECT_FALSE(scenes.UnloadScene("A")) << "unloading what is not loaded does nothing";
    EXPECT_EQ(journal.size(), 2u);
    // A was loaded first and was the active scene, so removing it forces a new choice.
    EXPECT_EQ(scenes.GetActiveScene().name(), "B") << "the active scene moves to one still loaded";
}

TEST_F(SceneManagerTest, BackgroundUnloadHappensOnTheNextFrame) {
    scenes.LoadScene("A", LoadSceneMode::Additive);
    world.runFrame();
    journal.clear();

    auto op = scenes.UnloadSceneAsync("A");
    ASSERT_TRUE(op);
    EXPECT_EQ(scenes.UnloadSceneAsync("A"), op) << "a second request joins the first";
    EXPECT_FALSE(op->isDone());
    // Asking for the unload changes nothing yet; the scene stays loaded until the frame below.
    EXPECT_TRUE(scenes.isLoaded("A"));
    world.runFrame();
    // There is no a:Update in the list although a frame ran, which shows that pending unloads are
    // carried out ahead of the updates.
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(scenes.isLoaded("A"));
    EXPECT_EQ(scenes.UnloadSceneAsync("A"), nullptr);
}

// Unloads or replaces its own scene from inside the frame, then carries on touching itself, as the
// game's menus and tutorials do after calling the scene flow.
class SelfRemover : public Component {
public:
    // Where the removal is called from: straight from Update, or from a coroutine that either
    // unloads its scene or replaces it with another.
    enum class How { UnloadFromTick, UnloadFromRoutine, SingleLoadFromRoutine };
    How how = How::UnloadFromTick;
    int after = 0;

    void Start() override {
        if (how != How::UnloadFromTick) StartCoroutine(work());
    }
    void Update() override {
        if (how != How::UnloadFromTick) return;
        SceneManager::current()->UnloadScene("A");
        // Writes to a member after the component's own OnDestroy has run, so this line depends on
        // the memory being kept until the frame is over.
        after += 1;
        Probe::journal->push_back(std::string("unloaded, loaded=") +
                                  (SceneManager::current()->isLoaded("A") ? "1" : "0"));
    }
    Routine work() {
        // Waiting a frame first means that the removal happens when the routine is resumed by the
        // engine, not inside Start.
        co_await NextFrame();
        if (how == How::UnloadFromRoutine)
            SceneManager::current()->UnloadScene("A");
        else
            SceneManager::current()->LoadScene("B", LoadSceneMode::Single);
        after += 1;
        Probe::journal->push_back(std::string("unloaded, loaded=") +
                                  (SceneManager::current()->isLoaded("A") ? "1" : "0"));
        co_await NextFrame();
        after += 1;  // never reached: the routine ended with its object
        Probe::journal->push_back("resumed");
    }
};

class InsideAFrame : public SceneManagerTest, public ::testing::WithParamInterface<SelfRemover::How> {};

TEST_P(InsideAFrame, RemovingTheCallersOwnSceneIsSafe) {
    const SelfRemover::How how = GetParam();
    // Replaces the fixture's scene A. The probe is added before the remover, so its Update is
    // noted before the removal starts.
    registry.add("A", [how](SceneBuildContext&) {
        GameObject* object = makeProbe("a");
        object->AddComponent<SelfRemover>()->how = how;
    });
    scenes.LoadScene("A", LoadSceneMode::Additive);
    // Drops the Awake and OnEnable lines of the load, so the expected lists begin with Start.
    journal.clear();
    world.runFrames(3);

    // OnDestroy runs before the unload returns; the caller's memory lives on until the frame ends.
    Journal expected;
    // Calling from Update removes the object in the first frame. The routines wait one frame, so a
    // second a:Update comes before the removal; with a single load, b wakes within that same call
    // and gets its Start and Update in the third frame. "resumed" must not turn up in any of the
    // lists.
    if (how == SelfRemover::How::UnloadFromTick)
        expected = {"a:Start", "a:Update", "a:OnDisable", "a:OnDestroy", "unloaded, loaded=0"};
    else if (how == SelfRemover::How::UnloadFromRoutine)
        expected = {"a:Start", "a:Update", "a:Update", "a:OnDisable", "a:OnDestroy", "unloaded, loaded=0"};
    else
        expected = {"a:Start", "a:Update",   "a:Update",           "a:OnDisable", "a:OnDestroy",
                    "b:Awake", "b:OnEnable", "unloaded, loaded=0", "b:Start",     "b:Update"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(world.find("a"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Callers, InsideAFrame,
                         ::testing::Values(SelfRemover::How::UnloadFromTick,
                                           SelfRemover::How::UnloadFromRoutine,
                                           SelfRemover::How::SingleLoadFromRoutine));

TEST_F(SceneManagerTest, UnknownSceneIsLoggedAndFails) {
    EXPECT_FALSE(scenes.LoadScene("Nowhere").IsValid());
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere", LoadSceneMode::Additive), nullptr);
    // Each of the two load calls logs the message once.
    EXPECT_EQ(Debug::count("Scene 'Nowhere' couldn't be loaded: no scene of that name is registered"), 2);
    EXPECT_EQ(scenes.sceneCount(), 0);
    // Unloading an unknown name simply reports that nothing was done.
    EXPECT_FALSE(scenes.UnloadScene("Nowhere"));
    EXPECT_EQ(scenes.UnloadSceneAsync("Nowhere"), nullptr);
}

TEST_F(SceneManagerTest, FailingBuilderLeavesNothingBehind) {
    // The first piece succeeds and the deferred one throws, so the failure strikes when the scene
    // already has an object that must be cleaned up.
    registry.add("Broken", [](SceneBuildContext& context) {
        makeProbe("x");
        context.defer([](SceneBuildContext&) { throw std::runtime_error("missing mesh"); });
    });
    scenes.LoadScene("A", LoadSceneMode::Additive);
    const std::size_t before = world.objectCount();

    // A direct load runs the deferred pieces before it returns, and the exception comes out as an
    // invalid scene instead of reaching the caller. The old scenes may therefore be removed only
    // after the new one has been built.
    EXPECT_FALSE(scenes.LoadScene("Broken", LoadSceneMode::Single).IsValid());
    EXPECT_TRUE(scenes.isLoaded("A")) << "a failed single load replaces nothing";

    auto op = scenes.LoadSceneAsync("Broken", LoadSceneMode::Additive);
    world.runFrames(3);
    // A failed operation counts as done too, so code that waits for isDone has to ask failed as
    // well. Its progress stays below 0.9, so a loop that polls for that value alone would go on
    // waiting.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_LT(op->progress(), 0.9f);

    EXPECT_EQ(Debug::count("Scene 'Broken' failed to build: missing mesh"), 2);
    // The count matches the one taken before both attempts, so neither the direct nor the
    // background load left its half-built object in the world.
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_FALSE(scenes.GetSceneByName("Broken").IsValid());
    EXPECT_EQ(only(journal, 'x'), Journal{}) << "the half-built scene never woke";
}

TEST_F(SceneManagerTest, EachRegistryHasItsOwnScenes) {
    SceneRegistry classic;
    classic.add("Tutorial", probes({"ring"}));
    registry.add("Tutorial", probes({"lesson"}));

    scenes.LoadScene("Tutorial");
    EXPECT_NE(world.find("lesson"), nullptr);
    // Changes where later loads look up their names. The same name then builds a different scene,
    // and the one already loaded stays until that load replaces it.
    scenes.setRegistry(classic);
    scenes.LoadScene("Tutorial");
    EXPECT_NE(world.find("ring"), nullptr);
    EXPECT_EQ(world.find("lesson"), nullptr);
    EXPECT_FALSE(scenes.LoadScene("A").IsValid()) << "the other registry's scenes are not reachable";
}

// Makes an object of its own when it wakes, as scene roots that build their boards do.
class Spawner : public Component {
public:
    Ref<GameObject> made;
    // Created without a parent or a scene being named, so where it belongs has to follow from
    // which scene is waking at the time.
    void Awake() override { made = GameObject::Create("made in Awake"); }
};

TEST_F(SceneManagerTest, ObjectsGoToTheirScene) {
    registry.add("Board", [](SceneBuildContext&) { GameObject::Create("root")->AddComponent<Spawner>(); });
    Scene a = scenes.LoadScene("A", LoadSceneMode::Additive);
    EXPECT_EQ(scenes.GetActiveScene(), a) << "the first scene becomes the active one";

    Scene board = scenes.LoadScene("Board", LoadSceneMode::Additive);
    Spawner* spawner = world.findObjectOfType<Spawner>();
    ASSERT_TRUE(spawner && spawner->made);
    EXPECT_EQ(scenes.sceneOf(spawner->made), board) << "made while its scene woke";
    // Created outside a load, so it belongs to the active scene, which is still the first one
    // although Board was loaded after it.
    EXPECT_EQ(scenes.sceneOf(GameObject::Create("later")), a) << "later objects go to the active scene";

    // The parent decides here: the child joins Board even though A is the active scene.
    GameObject* child = GameObject::Create("child", world.find("root")->transform());
    EXPECT_EQ(scenes.sceneOf(child), board);
    // Refused with a message because the object has a parent. The child stays in its scene, as its
    // removal further down shows.
    DontDestroyOnLoad(child);
    EXPECT_TRUE(Debug::contains(
        "DontDestroyOnLoad only works for root objects; child has a parent, so keep its root instead"));
    // Both are taken before the unload, since the spawner that holds one of them is destroyed with
    // its scene.
    Ref<GameObject> childRef(child);
    Ref<GameObject> made = spawner->made;
    scenes.UnloadScene(board);
    EXPECT_FALSE(childRef) << "a child goes with its scene";
    EXPECT_FALSE(made) << "what the scene made while waking goes with it";
    EXPECT_NE(world.find("later"), nullptr);
}

TEST_F(SceneManagerTest, LoadedSceneIsFoundBeforeOneStillLoading) {
    Scene first = scenes.LoadScene("Game", LoadSceneMode::Additive);
    auto op = scenes.LoadSceneAsync("Game", LoadSceneMode::Additive);
    op->setAllowSceneActivation(false);
    world.runFrames(3);
    // The count includes the copy that is still waiting at its gate.
    EXPECT_EQ(scenes.sceneCount(), 2);
    EXPECT_EQ(scenes.GetSceneByName("Game"), first);

    // Two scenes share this name, and the call takes the loaded one. The waiting copy is left
    // alone and cannot be unloaded by name, but the lookup by name now finds it.
    EXPECT_TRUE(scenes.UnloadScene("Game"));
    EXPECT_FALSE(scenes.isLoaded("Game")) << "the second copy is not loaded until it is activated";
    EXPECT_FALSE(scenes.UnloadScene("Game"));
    Scene second = scenes.GetSceneByName("Game");
    EXPECT_TRUE(second.IsValid());
    EXPECT_FALSE(second.isLoaded());
    EXPECT_FALSE(first.isLoaded());
}

// Sets up its own world instead of using the fixture, so that the manager can be destroyed while
// the world lives on.
TEST(SceneManagerTeardown, PendingLoadTakesItsSleepingObjectsAlong) {
    Debug::setEcho(false);
    World world;
    SceneRegistry registry;
    registry.add("Game", probes({"g1", "g2"}));
    const std::size_t before = world.objectCount();
    {
        SceneManager scenes(world, registry);
        auto op = scenes.LoadSceneAsync("Game", LoadSceneMode::Additive);
        op->setAllowSceneActivation(false);
        world.runFrames(2);
        // Makes sure the load really has sleeping objects in the world by now; otherwise the count
        // after the scope would prove nothing.
        EXPECT_GT(world.objectCount(), before);
    }
    // Destroying the manager must also destroy what its unfinished load had built, although that
    // scene was never activated.
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(SceneManager::current(), nullptr);
    // The world has to get through another frame without the manager that used to do its loading
    // there.
    world.runFrame();
    Debug::setEcho(true);
}

}  // namespace
}  // namespace ringshot
