#pragma once

#include "classic/view/PuzzleEffectAreaView.h"
#include "platform/engine/GameObject.h"

namespace ringshot::classic {

// The effect area as an object (a disc or outline) shown at a scale per size.
class MeshEffectAreaView : public PuzzleEffectAreaView {
public:
    Ref<GameObject> EffectArea;

    void SetSizeAndPosition(int x, int y, EFFECTSIZE size) override;
};

}  // namespace ringshot::classic
