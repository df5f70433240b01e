#pragma once

#include "common/PuzzleResultData.h"
#include "platform/engine/Component.h"

namespace ringshot {

// The base of the views that show a finished game's result; the base shows nothing.
class PuzzleResultView : public Component {
public:
    virtual void UpdateView(const PuzzleResultData& data);
};

}  // namespace ringshot
