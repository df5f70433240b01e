/*
 * Checks the engine's random numbers, events, debug log and quit request. The random tests use
 * fixed seeds, so their draws repeat from run to run. The event test collects handler calls in one
 * list and compares the order at the end. The log test works on state shared through static calls,
 * so it clears the lines first and turns the echo back on last.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace ringshot::test {
namespace {

TEST(RandomRanges, IntegersNeverReachTheMaximum) {
    Random random(7);
    bool sawMin = false;
    bool sawTop = false;
    for (int i = 0; i < 10000; ++i) {
        int value = random.Range(3, 7);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 7);
        sawMin |= value == 3;
        sawTop |= value == 6;
    }
    EXPECT_TRUE(sawMin && sawTop);
    EXPECT_EQ(random.Range(5, 5), 5);
    // The width of this range, 4294967295, does not fit in an int, so a plain max - min inside
    // Range would overflow.
    EXPECT_EQ(random.Range(-2147483647 - 1, 2147483647) < 2147483647, true);
}

TEST(RandomRanges, FloatsReachBothEnds) {
    Random random(11);
    bool sawMin = false;
    bool sawMax = false;
    // The loop stops once both ends have been seen; the large bound only limits a run where one
    // end never comes up.
    for (int i = 0; i < 40'000'000 && !(sawMin && sawMax); ++i) {
        float value = random.Range(-1.0f, 2.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 2.0f);
        sawMin |= value == -1.0f;
        sawMax |= value == 2.0f;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(RandomRanges, SameSeedSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.next(), b.next());
        differs |= a.Range(0, 1000) != c.Range(0, 1000);
        // Keeps b level with a, which has also made one next() and one Range() call this round;
        // without it the next comparison would fail.
        b.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Events, RaiseInOrderAndSurviveRemovalDuringRaise) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Handle second = 0;
    // During raise(1) this removes a handler whose turn is still to come, and that handler must
    // then be skipped. During raise(2) the handle is already gone, so removing it again must do no
    // harm.
    event.add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        event.remove(second);
    });
    second = event.add([&](int v) { calls.push_back("second" + std::to_string(v)); });
    event.add([&](int v) {
        calls.push_back("third" + std::to_string(v));
        // A handler added during a raise waits for the next one: raise(1) adds the one that writes
        // "added2", and the one added by raise(2) is not called.
        event.add([&](int w) { calls.push_back("added" + std::to_string(w)); });
    });
    event.raise(1);
    event.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "third1", "first2", "third2", "added2"}));
}

TEST(DebugLog, KeepsLinesForTests) {
    Debug::setEcho(false);
    Debug::clear();
    Debug::Log("Good!");
    Debug::Log("Good!");
    Debug::Log("buy failed");
    EXPECT_EQ(Debug::count("Good!"), 2);
    EXPECT_TRUE(Debug::contains("buy failed"));
    // The match is on the whole line, so a part of "buy failed" does not count.
    EXPECT_FALSE(Debug::contains("buy"));
    Debug::setEcho(true);
}

TEST(Quit, RequestIsRecordedForTheApp) {
    QuietWorld quiet;
    EXPECT_FALSE(quiet.world.quitRequested());
    Application::Quit();
    EXPECT_TRUE(quiet.world.quitRequested());
}

}  // namespace
}  // namespace ringshot::test
