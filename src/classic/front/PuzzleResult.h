#pragma once

#include "common/PuzzleResultData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot {
class PuzzleResultView;
class UISwitchGroup;
}  // namespace ringshot

namespace ringshot::classic {

class PuzzleResultController;

// The classic result screen: the state machine fills it when a game ends and updates it every frame
// while it is shown. Its own frame tick does nothing.
class PuzzleResult : public Component {
public:
    Ref<PuzzleResultController> Controller;
    // In the scene a PuzzleResultTextView.
    Ref<PuzzleResultView> View;
    Ref<UISwitchGroup> uiGroup;

    void SetResult(const PuzzleResultData& data);
    void UpdateResult();
};

}  // namespace ringshot::classic
