#pragma once

#include <vector>

#include "common/PuzzleResultData.h"

namespace ringshot {

// Hears the result of each finished game of the main mode. The game raises it without knowing who
// listens: the result screens keep it for their scene (ResultHandOver), and a game run on its own just
// ends. The listeners are the process's wiring, not a world's state: a result is raised inside the frame
// of the game's world, and what a listener keeps it keeps in that world.
class GameResultListener {
public:
    virtual ~GameResultListener();
    virtual void OnGameResult(const PuzzleResultData& result) = 0;

    // Listeners hear a result in the order they started listening; one that listens twice hears it once.
    static void listen(GameResultListener& listener);
    static void stopListening(GameResultListener& listener);
    static void raise(const PuzzleResultData& result);

private:
    // The process's, unlike the game's class-wide state: the listeners are the composition's own (the
    // result hand-over, installed once where the scenes are registered, before any world) and keep
    // nothing; what they hand a result to is the world's.
    static inline std::vector<GameResultListener*> listeners_;
};

}  // namespace ringshot
