#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "results/PuzzleResultData.h"

namespace ringshot::classic {

// The result screen's view as the classic result drives it: the scene binds what shows the score and
// the play time, so the screen does not depend on which result view is drawn.
class ResultViewLink : public Component {
public:
    std::function<void(const PuzzleResultData&)> onUpdateView;

    void UpdateView(const PuzzleResultData& data) {
        if (onUpdateView) onUpdateView(data);
    }
};

}  // namespace ringshot::classic
