#include <gtest/gtest.h>

#include <chrono>

#include "platform/window/FramePacer.h"

namespace ringshot {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

struct PacingCase {
    const char* name;
    bool vsync;
    bool capped;
    microseconds swapTakes;  // how long each swap blocks (a whole period when the display waits)
    bool expectCapping;
};

// Drives a pacer through frames whose drawing is instant and whose swap takes `swapTakes`, sleeping as
// asked; returns the frames per second that come out once the pacer has had its first second to judge
// the swap.
double framesPerSecond(FramePacer& pacer, microseconds swapTakes) {
    Clock::time_point now{};
    Clock::time_point start = now;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 60) start = now;
        now += swapTakes;
        const Clock::time_point next = pacer.afterSwap(now);
        EXPECT_GE(next, now);
        now = next;
    }
    return 60.0 / std::chrono::duration<double>(now - start).count();
}

TEST(FramePacer, HoldsFramesToTheRefreshRateWhateverTheSwapDoes) {
    const microseconds period(16667);
    const PacingCase cases[] = {
        {"vsync honoured: the swap waits, the pacer does not", true, true, period, false},
        {"vsync ignored (a virtual X server): the pacer caps", true, true, microseconds(300), true},
        {"vsync off: capped from the first frame", false, true, microseconds(300), true},
        {"vsync and cap off: as fast as it draws", false, false, microseconds(300), false},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer({c.vsync, c.capped, 60.0});
        const double fps = framesPerSecond(pacer, c.swapTakes);
        EXPECT_EQ(pacer.capping(), c.expectCapping);
        if (c.capped) {
            EXPECT_LT(fps, 66.0) << "a 60 Hz display never gets many more frames than it shows";
            EXPECT_GT(fps, 50.0) << "pacing must not slow a frame down";
        } else {
            EXPECT_GT(fps, 1000.0);
        }
    }
}

// A frame with nothing new swaps nothing, so no swap waits for the display: the pacer waits instead,
// whether or not the sync is honoured, and such frames do not make an ignored sync look honoured.
TEST(FramePacer, FramesThatSwapNothingAreHeldToTheRefreshRate) {
    const microseconds period(16667);
    struct Case {
        const char* name;
        bool vsync;
        microseconds swapTakes;
    };
    const Case cases[] = {
        {"vsync honoured", true, period},
        {"vsync ignored", true, microseconds(300)},
        {"vsync off", false, microseconds(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer({c.vsync, true, 60.0});
        Clock::time_point now{};
        Clock::time_point start = now;
        // The first second every frame is drawn and swapped; then only every third, the others skip.
        for (int frame = 0; frame < 180; ++frame) {
            if (frame == 90) start = now;
            const bool swapped = frame < 60 || frame % 3 == 0;
            if (swapped) now += c.swapTakes;
            const Clock::time_point next = swapped ? pacer.afterSwap(now) : pacer.afterSkippedFrame(now);
            EXPECT_GE(next, now);
            now = next;
        }
        const double fps = 90.0 / std::chrono::duration<double>(now - start).count();
        EXPECT_LT(fps, 66.0);
        EXPECT_GT(fps, 50.0);
        EXPECT_EQ(pacer.capping(), c.swapTakes < period / 2);
    }
}

TEST(FramePacer, ALongFrameIsNotMadeUpByRushingTheNextOnes) {
    FramePacer pacer({false, true, 60.0});
    Clock::time_point now{};
    now = pacer.afterSwap(now);
    now += milliseconds(200);  // a hitch: loading a scene
    const Clock::time_point resumed = pacer.afterSwap(now);
    EXPECT_EQ(resumed, now);
    const Clock::time_point next = pacer.afterSwap(resumed + microseconds(100));
    EXPECT_GE(next - resumed, pacer.period() - microseconds(200)) << "frames after a hitch keep the pace";
}

TEST(FramePacer, AnUnknownRefreshRateIsTakenAsSixtyHertz) {
    for (double hz : {0.0, -5.0, 1e9}) {
        SCOPED_TRACE(hz);
        FramePacer pacer({false, true, hz});
        EXPECT_NEAR(std::chrono::duration<double>(pacer.period()).count(), 1.0 / 60.0, 1e-6);
    }
    FramePacer fast({false, true, 144.0});
    EXPECT_NEAR(std::chrono::duration<double>(fast.period()).count(), 1.0 / 144.0, 1e-6);
}

}  // namespace
}  // namespace ringshot
