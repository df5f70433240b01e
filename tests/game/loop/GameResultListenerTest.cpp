/*
 * Checks how results reach their listeners: raise() calls them in the order in which they began to
 * listen, once each, and skips those that have left. Recorders write into one shared log, so a
 * single comparison covers both who heard and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/loop/GameResultListener.h"

namespace ringshot {
namespace {

// Writes what it hears into a shared log, so that the order between listeners shows.
class Recorder : public GameResultListener {
public:
    // The log is held by reference and must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnGameResult(const PuzzleResultData& result) override {
        log_.push_back(name_ + ":" + std::to_string(result.Score));
        // Leaves from inside the callback, while raise() is still going through the listeners.
        if (leaveOnResult) stopListening(*this);
    }
    bool leaveOnResult = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(GameResultListener, ListenersHearEachResultOnceInTheOrderTheyListened) {
    std::vector<std::string> log;
    Recorder first("first", log), second("second", log);
    GameResultListener::listen(second);
    // Listens after "second" although it was declared first, so the log shows listening order and
    // not declaration order.
    GameResultListener::listen(first);
    GameResultListener::listen(second);  // a second listen changes nothing
    GameResultListener::raise(PuzzleResultData(10, 1.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"second:10", "first:10"}));

    GameResultListener::stopListening(second);
    GameResultListener::raise(PuzzleResultData(20, 2.0f));
    EXPECT_EQ(log.back(), "first:20");
    // Two lines from the first result and one from the second, so "second" added nothing after it
    // stopped.
    EXPECT_EQ(log.size(), 3u);
    GameResultListener::stopListening(first);
}

TEST(GameResultListener, AListenerMayLeaveWhileHearingAndAGoneOneHearsNothing) {
    std::vector<std::string> log;
    Recorder stays("stays", log);
    GameResultListener::listen(stays);
    {
        Recorder leaves("leaves", log);
        leaves.leaveOnResult = true;
        GameResultListener::listen(leaves);
        // Comes after "leaves", so its line in the log proves that a departure in mid-raise does
        // not skip the next listener.
        Recorder destroyed("destroyed", log);
        GameResultListener::listen(destroyed);
        GameResultListener::raise(PuzzleResultData(1, 0.5f));
        EXPECT_EQ(log, (std::vector<std::string>{"stays:1", "leaves:1", "destroyed:1"}));
    }
    // "leaves" stopped listening while it heard; "destroyed" stopped when it was destroyed.
    log.clear();
    GameResultListener::raise(PuzzleResultData(2, 0.5f));
    EXPECT_EQ(log, (std::vector<std::string>{"stays:2"}));
    GameResultListener::stopListening(stays);
}

}  // namespace
}  // namespace ringshot
