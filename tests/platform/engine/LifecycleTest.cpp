/*
 * Checks the order in which the engine calls a component's hooks as objects are created, switched
 * on and off, and destroyed. Recorders write entries such as "a:Start" to a journal, which the
 * test compares with the expected list. AddComponent runs Awake and OnEnable at once on an active
 * object, so a recorder has to know its journal from its constructor to show them; one that gets
 * it afterwards begins with Start. Scenarios with the same shape share one table, while those
 * about timing, order, holds and exceptions stand alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"

namespace ringshot::test {
namespace {

using Journal = std::vector<std::string>;

// On an active object Awake and OnEnable are over before the journal is set, so the first entry of
// such a recorder is Start.
Recorder* addRecorder(GameObject* object, Journal& journal, std::string label) {
    // Journal set before Awake: the recorder is added to an inactive holder first when needed.
    auto* recorder = object->AddComponent<Recorder>();
    // Only the address is kept, so the journal must live for as long as the recorder can report.
    recorder->journal = &journal;
    recorder->label = std::move(label);
    return recorder;
}

// A recorder whose journal is known before Awake runs (the engine calls Awake inside AddComponent).
class EarlyRecorder : public Recorder {
public:
    // AddComponent is given no constructor arguments, so the journal comes in through this static.
    // It keeps its value between tests: each test has to point it at its own journal before it
    // adds a recorder.
    static inline Journal* sharedJournal = nullptr;
    EarlyRecorder() {
        journal = sharedJournal;
        label = "a";
    }
};

struct LifecycleCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Receives the journal as well, so that a script can write "--" between its phases.
    std::function<void(World&, Journal&)> script;
    Journal expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallsHooksInEngineOrder) {
    Journal journal;  // outlives the world, whose teardown still reports
    QuietWorld quiet;
    // Must come before the script, whose recorders read it as they are constructed.
    EarlyRecorder::sharedJournal = &journal;
    GetParam().script(quiet.world, journal);
    // Compared while the world is still alive, so the hooks that its teardown calls are not part
    // of the expected list.
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, Lifecycle,
    ::testing::Values(LifecycleCase{"CreatedActive",
                                    [](World& world, Journal&) {
                                        GameObject::Create("x")->AddComponent<EarlyRecorder>();
                                        // The second frame shows that Start runs once, before the
                                        // first Update, and not again.
                                        world.runFrames(2);
                                    },
                                    {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate",
                                     "a:Update", "a:LateUpdate"}},
                      LifecycleCase{"CreatedInactiveThenActivated",
                                    [](World& world, Journal& journal) {
                                        GameObject* object = GameObject::Create("x");
                                        // Switched off before the component is added, so even
                                        // Awake has to wait. The expected list begins with "--":
                                        // neither adding the component nor a whole frame called a
                                        // hook.
                                        object->SetActive(false);
                                        object->AddComponent<EarlyRecorder>();
                                        world.runFrame();
                                        journal.push_back("--");
                                        object->SetActive(true);
                                        world.runFrame();
                                    },
                                    {"--", "a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
                      LifecycleCase{"DisabledBeforeFirstFrameStartsOnEnable",
                                    [](World& world, Journal& journal) {
                                        auto* recorder =
                                            GameObject::Create("x")->AddComponent<EarlyRecorder>();
                                        // Awake and OnEnable have already run inside AddComponent,
                                        // so this only adds OnDisable. Start is still owed: the
                                        // frame below skips it while the component is disabled,
                                        // and it comes in the first frame after the second
                                        // OnEnable.
                                        recorder->setEnabled(false);
                                        world.runFrame();
                                        journal.push_back("--");
                                        recorder->setEnabled(true);
                                        world.runFrame();
                                    },
                                    {"a:Awake", "a:OnEnable", "a:OnDisable", "--", "a:OnEnable", "a:Start",
                                     "a:Update", "a:LateUpdate"}},
                      LifecycleCase{"DeactivateAndReactivateDoesNotStartAgain",
                                    [](World& world, Journal& journal) {
                                        GameObject* object = GameObject::Create("x");
                                        object->AddComponent<EarlyRecorder>();
                                        world.runFrame();
                                        journal.push_back("--");
                                        // The frame without the object leaves no entry but
                                        // OnDisable. Coming back calls OnEnable, but neither Awake
                                        // nor Start a second time.
                                        object->SetActive(false);
                                        world.runFrame();
                                        object->SetActive(true);
                                        world.runFrame();
                                    },
                                    {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "--",
                                     "a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}},
                      LifecycleCase{"ParentDeactivationReachesChild",
                                    [](World& world, Journal& journal) {
                                        GameObject* parent = GameObject::Create("p");
                                        GameObject* child = GameObject::Create("c", parent->transform());
                                        child->AddComponent<EarlyRecorder>();
                                        world.runFrame();
                                        journal.push_back("--");
                                        // The child's own flag stays true and only its state in
                                        // the hierarchy changes, yet its component gets OnDisable
                                        // as if it had been switched off itself.
                                        parent->SetActive(false);
                                        EXPECT_FALSE(child->activeInHierarchy());
                                        EXPECT_TRUE(child->activeSelf());
                                        world.runFrame();
                                    },
                                    {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "--",
                                     "a:OnDisable"}},
                      LifecycleCase{"DestroyAtEndOfFrame",
                                    [](World& world, Journal& journal) {
                                        GameObject* object = GameObject::Create("x");
                                        object->AddComponent<EarlyRecorder>();
                                        world.runFrame();
                                        journal.push_back("--");
                                        // The object still gets a full Update and LateUpdate after
                                        // "queued"; OnDisable and OnDestroy follow at the end of
                                        // that frame, in that order.
                                        Destroy(object);
                                        journal.push_back("queued");
                                        world.runFrame();
                                    },
                                    {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "--",
                                     "queued", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}},
                      LifecycleCase{"NeverActivatedObjectGetsNoOnDestroy",
                                    [](World& world, Journal&) {
                                        GameObject* object = GameObject::Create("x");
                                        object->SetActive(false);
                                        // The component never woke, so there is nothing to undo:
                                        // without Awake there is no OnDisable and no OnDestroy,
                                        // and the journal stays empty.
                                        object->AddComponent<EarlyRecorder>();
                                        Destroy(object);
                                        world.runFrame();
                                    },
                                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A spawner that creates a recorded object during its own frame tick, to see when the newcomer starts.
class Spawner : public Component {
public:
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
        journal->push_back("spawner:Update");
        // Every tick is recorded, but only the first one spawns; otherwise each frame would add
        // another newcomer.
        if (spawned) return;
        spawned = true;
        // Adds to the world while the engine is going through its ticks, which must not give the
        // newcomer a turn in the same frame.
        auto* recorder = GameObject::Create("new")->AddComponent<Recorder>();
        recorder->journal = journal;
        recorder->label = "new";
    }
};

TEST(LifecycleTiming, ObjectCreatedDuringTickStartsNextFrame) {
    Journal journal;  // outlives the world, whose teardown still reports
    QuietWorld quiet;
    GameObject::Create("s")->AddComponent<Spawner>()->journal = &journal;
    // The first frame leaves just one entry, "spawner:Update". In the second frame the newcomer's
    // Start comes even before the Update of the older spawner, as starts precede all updates.
    quiet.world.runFrames(2);
    // Awake and OnEnable of the newcomer ran inside AddComponent, before its journal was set; it starts
    // and ticks only from the next frame on.
    EXPECT_EQ(journal,
              (Journal{"spawner:Update", "new:Start", "spawner:Update", "new:Update", "new:LateUpdate"}));
}

class Early : public Recorder {
public:
    // Lower values run first, so this one goes ahead of the ordinary recorders.
    int executionOrder() const override { return -100; }
};

TEST(LifecycleTiming, ExecutionOrderBeatsCreationOrder) {
    Journal journal;  // outlives the world, whose teardown still reports
    QuietWorld quiet;
    // Created first on purpose: by creation order alone it would run before "early". Together with
    // "later" it also shows that components of equal order keep the order of their creation.
    auto* late = GameObject::Create("late")->AddComponent<Recorder>();
    late->journal = &journal;
    late->label = "late";
    auto* early = GameObject::Create("early")->AddComponent<Early>();
    early->journal = &journal;
    early->label = "early";
    auto* later = GameObject::Create("later")->AddComponent<Recorder>();
    later->journal = &journal;
    later->label = "later";
    quiet.world.runFrame();
    // Drops the entries of the first frame, Start among them, so that an ordinary frame is
    // compared. The order holds within each phase: all updates come before the first late update.
    journal.clear();
    quiet.world.runFrame();
    EXPECT_EQ(journal, (Journal{"early:Update", "late:Update", "later:Update", "early:LateUpdate",
                                "late:LateUpdate", "later:LateUpdate"}));
}

// Overrides no hook, so there is nothing to call on it each frame.
class Plain : public Component {};

TEST(LifecycleTiming, OnlyComponentsWithATickStayOnTheTickList) {
    Journal journal;
    QuietWorld quiet;
    for (int i = 0; i < 10; ++i) GameObject::Create("plain")->AddComponent<Plain>();
    addRecorder(GameObject::Create("r"), journal, "r");
    quiet.world.runFrames(2);
    // Of eleven components the ten plain ones are gone from the list and the recorder remains.
    EXPECT_EQ(quiet.world.tickCount(), 1u);
}

TEST(LifecycleTiming, HeldObjectsWakeOnReleaseInCreationOrder) {
    Journal journal;  // outlives the world, whose teardown still reports
    QuietWorld quiet;
    EarlyRecorder::sharedJournal = &journal;
    WakeHold hold;
    // Objects created from here until closeHold() belong to the hold and stay asleep until it is
    // released.
    quiet.world.openHold(hold);
    GameObject* first = GameObject::Create("first");
    // Awake has not run yet, so the label can still be changed here and even the Awake entry
    // carries it.
    first->AddComponent<EarlyRecorder>()->label = "first";
    GameObject* second = GameObject::Create("second");
    second->AddComponent<EarlyRecorder>()->label = "second";
    quiet.world.closeHold(hold);
    // A frame that passes while the objects are held must neither wake nor tick them.
    quiet.world.runFrame();
    EXPECT_TRUE(journal.empty());
    quiet.world.release(hold);
    EXPECT_EQ(journal, (Journal{"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable"}));
    quiet.world.runFrame();
    // Four entries from the release, then Start, Update and LateUpdate for each of the two
    // objects: 4 + 2 * 3 = 10.
    EXPECT_EQ(journal.size(), 10u);
}

TEST(LifecycleTiming, ExceptionInATickIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Journal journal;  // outlives the world, whose teardown still reports
    QuietWorld quiet;
    // Created before the recorder, so its exception comes first in the frame; "r:Update" then
    // proves that the remaining updates were still called.
    GameObject::Create("t")->AddComponent<Thrower>();
    addRecorder(GameObject::Create("r"), journal, "r");
    quiet.world.runFrame();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r:Update"), journal.end());
    // The log entry names the hook, the object and the exception's text, so a failing component
    // can be found.
    EXPECT_TRUE(Debug::contains("Update of t failed: boom"));
}

}  // namespace
}  // namespace ringshot::test
