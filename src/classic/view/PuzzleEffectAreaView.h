#pragma once

#include "classic/board/PuzzleBlock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

// Shows how far the effect of a throw would reach. The cell is given for views that want it; the
// mode's views follow the selection marker instead.
class PuzzleEffectAreaView : public Component {
public:
    using EFFECTSIZE = PuzzleBlock::EFFECTSIZE;

    PuzzleEffectAreaView();
    PuzzleEffectAreaView(const PuzzleEffectAreaView& other);
    ~PuzzleEffectAreaView() override;

    void RegistBoard(PuzzleBoard* board) { mBoard = board; }
    virtual void SetSizeAndPosition(int x, int y, EFFECTSIZE size);

protected:
    Ref<PuzzleBoard> mBoard;
};

}  // namespace ringshot::classic
