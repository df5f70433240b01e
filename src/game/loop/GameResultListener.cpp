#include "game/loop/GameResultListener.h"

#include <algorithm>

namespace ringshot {

GameResultListener::~GameResultListener() {
    stopListening(*this);
}

void GameResultListener::listen(GameResultListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void GameResultListener::stopListening(GameResultListener& listener) {
    std::erase(listeners_, &listener);
}

void GameResultListener::raise(const PuzzleResultData& result) {
    // Over a copy, asking before each call: a listener may stop listening, or destroy another, while it
    // hears the result.
    const std::vector<GameResultListener*> listeners = listeners_;
    for (GameResultListener* listener : listeners) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->OnGameResult(result);
    }
}

}  // namespace ringshot
