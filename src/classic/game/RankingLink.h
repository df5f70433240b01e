#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "results/PuzzleResultData.h"

namespace ringshot::classic {

// The ranking screen as the state machine drives it: the result to enter when the screen opens, and
// one update per frame while it is shown. The screen itself is bound by the scene that builds it, so
// the state machine does not depend on how the local ranking is drawn or stored. Its object is the one
// the state machine shows and hides.
class RankingLink : public Component {
public:
    std::function<void(const PuzzleResultData&)> onSetResult;
    std::function<void()> onUpdateRanking;

    void SetResult(const PuzzleResultData& data) {
        if (onSetResult) onSetResult(data);
    }
    void UpdateRanking() {
        if (onUpdateRanking) onUpdateRanking();
    }
};

}  // namespace ringshot::classic
