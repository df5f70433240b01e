#pragma once

#include "classic/view/PuzzleEffectAreaView.h"
#include "platform/render/Light.h"

namespace ringshot::classic {

// The effect area as a spot light whose cone widens with the size.
class SpotLightEffectAreaView : public PuzzleEffectAreaView {
public:
    Ref<Light> m_ViewLight;

    void SetSizeAndPosition(int x, int y, EFFECTSIZE size) override;
};

}  // namespace ringshot::classic
