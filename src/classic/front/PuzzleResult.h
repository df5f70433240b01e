#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "results/PuzzleResultData.h"

namespace ringshot {
class UISwitchGroup;
}

namespace ringshot::classic {

class PuzzleResultController;
class ResultViewLink;

// The classic result screen: the state machine fills it when a game ends and updates it every frame
// while it is shown. Its own frame tick does nothing.
class PuzzleResult : public Component {
public:
    Ref<PuzzleResultController> Controller;
    Ref<ResultViewLink> View;
    Ref<UISwitchGroup> uiGroup;

    void SetResult(const PuzzleResultData& data);
    void UpdateResult();
};

}  // namespace ringshot::classic
