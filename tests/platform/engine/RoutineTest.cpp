/*
 * Checks when step routines run, wait and end, frame by frame. A Runner component supplies
 * scripted routines that write "label@frame" marks, a test starts some of them and advances the
 * world, and the journal must then match an exact list. That list fixes both the frame of each
 * step and the order of steps within a frame. Frame 0 is the time before the first runFrame, so
 * marks made directly by StartCoroutine carry @0. Two tables cover the kinds of timed wait and the
 * ways a routine can be ended from outside.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace ringshot::test {
namespace {

using Journal = std::vector<std::string>;

// Runs scripted routines and writes "label@frame" when each step is reached.
class Runner : public Component {
public:
    Journal journal;
    // Where marks go; a test points it outside when it must read them after the runner is destroyed.
    Journal* sink = &journal;
    // The frame number is read when the mark is made, so a step that resumes one frame early or
    // late changes the text and fails the comparison.
    void mark(const std::string& label) { sink->push_back(label + "@" + std::to_string(Time::frameCount())); }

    // The label is taken by value because a coroutine keeps its parameters in its own frame. A
    // reference would dangle after the first wait, when the caller's temporary string is gone.
    Routine waitGame(float seconds, std::string label) {
        mark(label + ":begin");
        co_await WaitForSeconds(seconds);
        mark(label + ":end");
    }
    Routine waitReal(float seconds, std::string label) {
        mark(label + ":begin");
        co_await WaitForSecondsRealtime(seconds);
        mark(label + ":end");
    }
    // Waits before each mark, so frames(2, "x") started in frame 0 marks x@1 and x@2 and finishes
    // within frame 2, directly after its last mark.
    Routine frames(int count, std::string label) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            mark(label);
        }
    }
    Routine forever(std::string label) {
        for (;;) {
            co_await NextFrame();
            mark(label);
        }
    }
    Routine waitFor(Coroutine other, std::string label) {
        co_await other;
        mark(label);
    }
    // Awaits a Routine directly, with no StartCoroutine call of its own, unlike waitFor, which is
    // given the handle of a routine already started.
    Routine nested(std::string label) {
        mark(label + ":outer");
        co_await frames(2, label + ":inner");
        mark(label + ":after");
    }
};

struct RoutineFixture : ::testing::Test {
    // Declared before runner because members are built in order, and the world must exist when the
    // runner object is created.
    QuietWorld quiet;  // 72 frames per second
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
    World& world() { return quiet.world; }
};

TEST_F(RoutineFixture, RunsAtOnceUpToTheFirstWait) {
    // StartCoroutine runs the body up to its first wait before it returns. frames() waits first,
    // so nothing is marked until frame 1.
    runner->StartCoroutine(runner->frames(1, "tick"));
    runner->mark("after-start");
    world().runFrame();
    EXPECT_EQ(runner->journal, (Journal{"after-start@0", "tick@1"}));
}

struct WaitCase {
    const char* name;
    float timeScale;
    bool realTime;
    float seconds;
    int endFrame;  // -1: never within the frames run
};

class Waits : public RoutineFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, ResumeInTheFirstFrameTheTimeHasPassed) {
    const WaitCase& c = GetParam();
    world().setTimeScale(c.timeScale);
    if (c.realTime)
        runner->StartCoroutine(runner->waitReal(c.seconds, "w"));
    else
        runner->StartCoroutine(runner->waitGame(c.seconds, "w"));
    // 200 frames are more than the longest expected wait of 144, so a row with -1 shows a real
    // stall and not a run that was too short.
    world().runFrames(200);
    if (c.endFrame < 0)
        EXPECT_EQ(runner->journal, (Journal{"w:begin@0"}));
    else
        EXPECT_EQ(runner->journal, (Journal{"w:begin@0", "w:end@" + std::to_string(c.endFrame)}));
}

// At 72 frames per second one second ends in frame 72. At scale 0.5 each frame adds half as much
// game time, so the same wait takes 144 frames. Half a second of real time takes 36 frames even at
// scale 0, and zero seconds still costs one frame.
INSTANTIATE_TEST_SUITE_P(Table, Waits,
                         ::testing::Values(WaitCase{"OneSecond", 1, false, 1.0f, 72},
                                           WaitCase{"HalfSpeedTakesTwice", 0.5f, false, 1.0f, 144},
                                           WaitCase{"ZeroSecondsIsNextFrame", 1, false, 0.0f, 1},
                                           WaitCase{"ScaleZeroStallsGameTime", 0, false, 0.5f, -1},
                                           WaitCase{"ScaleZeroRealTimeRuns", 0, true, 0.5f, 36},
                                           WaitCase{"RealTimeIgnoresScale", 4, true, 1.0f, 72}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineFixture, DueRoutinesResumeInStartOrderAfterTicks) {
    struct Ticker : Component {
        Runner* runner = nullptr;
        void Update() override { runner->mark("tick"); }
    };
    // The ticker is created after the runner, yet its Update marks come first: in a frame the
    // updates run before waiting routines resume, whatever the creation order.
    GameObject::Create("ticker")->AddComponent<Ticker>()->runner = runner;
    runner->StartCoroutine(runner->frames(2, "first"));
    runner->StartCoroutine(runner->frames(2, "second"));
    world().runFrames(2);
    EXPECT_EQ(runner->journal, (Journal{"tick@1", "first@1", "second@1", "tick@2", "first@2", "second@2"}));
}

TEST_F(RoutineFixture, WaitingForARoutineResumesInTheSamePassWhenLaterInOrder) {
    // In frame 2 the worker makes its last mark and ends. The waiter has its turn after it in the
    // same pass, finds it done and marks waiter@2.
    Coroutine worker = runner->StartCoroutine(runner->frames(2, "worker"));
    runner->StartCoroutine(runner->waitFor(worker, "waiter"));
    world().runFrames(3);
    EXPECT_EQ(runner->journal, (Journal{"worker@1", "worker@2", "waiter@2"}));
}

TEST_F(RoutineFixture, WaitingForARoutineEarlierInOrderResumesNextFrame) {
    // The waiter starts first, so it has passed its turn when the worker ends.
    Coroutine worker;
    // The waiter starts before the worker has a handle, so it gets the address of the variable and
    // reads it in frame 1. A copy taken at the start would still be the empty handle.
    struct Holder {
        Coroutine* worker;
    } holder{&worker};
    // The lambda captures nothing and takes what it needs as parameters. Captures live in the
    // lambda object and not in the coroutine frame, so they could be gone when the routine
    // resumes.
    auto waitLater = [](Runner* r, Holder h) -> Routine {
        co_await NextFrame();  // frame 1: the worker exists by now
        co_await *h.worker;
        r->mark("waiter");
    };
    runner->StartCoroutine(waitLater(runner, holder));
    worker = runner->StartCoroutine(runner->frames(2, "worker"));
    world().runFrames(4);
    EXPECT_EQ(runner->journal, (Journal{"worker@1", "worker@2", "waiter@3"}));
}

TEST_F(RoutineFixture, AwaitingARoutineRunsItNested) {
    // The inner routine was started after the outer one, so the outer has had its turn when the inner
    // ends: it carries on in the next frame.
    runner->StartCoroutine(runner->nested("n"));
    world().runFrames(3);
    EXPECT_EQ(runner->journal, (Journal{"n:outer@0", "n:inner@1", "n:inner@2", "n:after@3"}));
}

struct EndCase {
    const char* name;
    void (*end)(Runner*);
    bool endsAtOnce;            // the handle reports done right after the call
    std::size_t stepsAfterEnd;  // steps the routine still takes afterwards
};

class RoutineEnds : public RoutineFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEnds, NoStepRunsAfterwards) {
    Journal seen;
    // The marks go to a local list because the Destroy row frees the runner, and its own journal
    // with it, before the checks below read them.
    runner->sink = &seen;
    Coroutine handle = runner->StartCoroutine(runner->forever("f"));
    world().runFrames(2);
    GetParam().end(runner);
    EXPECT_EQ(handle.isDone(), GetParam().endsAtOnce);
    // Counted after the end call and before more frames run, so the difference is just the steps
    // taken afterwards: 0 for the rows that end at once, 1 for Destroy.
    const std::size_t before = seen.size();
    world().runFrames(3);
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(seen.size(), before + GetParam().stepsAfterEnd) << ::testing::PrintToString(seen);
    // The world must also drop its entry for the routine, besides not stepping it.
    EXPECT_EQ(world().routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoutineEnds,
    ::testing::Values(
        EndCase{"Stop", [](Runner* r) { r->StopAllCoroutines(); }, true, 0},
        EndCase{"Disable", [](Runner* r) { r->setEnabled(false); }, true, 0},
        EndCase{"Deactivate", [](Runner* r) { r->gameObject()->SetActive(false); }, true, 0},
        // Destroy takes effect at the end of the frame: the routine takes that frame's step, then no more.
        EndCase{"Destroy", [](Runner* r) { Destroy(r->gameObject()); }, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineFixture, ReenablingDoesNotRevive) {
    runner->StartCoroutine(runner->forever("f"));
    world().runFrame();
    runner->setEnabled(false);
    // Disabling ended the routine for good. Enabling the component again does not resume it, so
    // f@1 stays the only mark.
    runner->setEnabled(true);
    world().runFrames(2);
    EXPECT_EQ(runner->journal, (Journal{"f@1"}));
}

TEST_F(RoutineFixture, StopOneLeavesTheOthers) {
    Coroutine a = runner->StartCoroutine(runner->forever("a"));
    runner->StartCoroutine(runner->forever("b"));
    world().runFrame();
    runner->StopCoroutine(a);
    world().runFrame();
    EXPECT_EQ(runner->journal, (Journal{"a@1", "b@1", "b@2"}));
}

TEST_F(RoutineFixture, ARoutineStoppingItselfEndsAtItsNextWait) {
    auto selfStop = [](Runner* r) -> Routine {
        r->mark("before");
        // A running body cannot be cut off in the middle, so the stop takes hold at the next
        // co_await. The code up to there still runs, here all within StartCoroutine in frame 0.
        r->StopAllCoroutines();
        r->mark("still-running");
        co_await NextFrame();
        r->mark("never");
    };
    Coroutine handle = runner->StartCoroutine(selfStop(runner));
    world().runFrames(2);
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(runner->journal, (Journal{"before@0", "still-running@0"}));
}

TEST_F(RoutineFixture, InactiveComponentStartsNothing) {
    runner->setEnabled(false);
    Coroutine handle = runner->StartCoroutine(runner->forever("f"));
    // A start on a disabled component gives back an empty handle, which tests as false, and the
    // body does not run even up to its first wait.
    EXPECT_FALSE(handle);
    world().runFrames(2);
    EXPECT_TRUE(runner->journal.empty());
}

TEST_F(RoutineFixture, AnExceptionEndsOnlyThatRoutine) {
    auto failing = [](Runner* r) -> Routine {
        co_await NextFrame();
        r->mark("throwing");
        throw std::runtime_error("bad step");
    };
    runner->StartCoroutine(failing(runner));
    // Started after the failing routine, so in frame 1 its turn comes after the throw. The mark
    // ok@1 shows that the exception did not break off the pass.
    runner->StartCoroutine(runner->frames(3, "ok"));
    world().runFrames(3);
    EXPECT_EQ(runner->journal, (Journal{"throwing@1", "ok@1", "ok@2", "ok@3"}));
    EXPECT_TRUE(Debug::contains("A step routine of runner failed: bad step"));
}

TEST_F(RoutineFixture, WaitUntilChecksFromTheNextFrame) {
    // The condition holds from the beginning, yet the routine goes on in frame 1 and not in frame
    // 0: WaitUntil costs at least one frame.
    bool flag = true;
    auto waiter = [](Runner* r, bool* f) -> Routine {
        co_await WaitUntil([f] { return *f; });
        r->mark("go");
    };
    runner->StartCoroutine(waiter(runner, &flag));
    world().runFrame();
    EXPECT_EQ(runner->journal, (Journal{"go@1"}));
}

}  // namespace
}  // namespace ringshot::test
