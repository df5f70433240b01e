/*
 * Turns an effect size into the cone angle of a spot light, or switches the light off for NONE.
 * The cell is ignored, and without a light the call does nothing.
 */
#include "classic/view/SpotLightEffectAreaView.h"

namespace ringshot::classic {

void SpotLightEffectAreaView::SetSizeAndPosition(int x, int y, EFFECTSIZE size) {
    (void)x;
    (void)y;
    if (!m_ViewLight) return;
    float angle = 0.0f;
    switch (size) {
        case EFFECTSIZE::NONE:
            m_ViewLight->setEnabled(false);
            return;
        case EFFECTSIZE::NOEFFECT:
            angle = 5.0f;
            break;
        case EFFECTSIZE::SINGLE:
            angle = 15.0f;
            break;
        case EFFECTSIZE::SMALL:
            angle = 30.0f;
            break;
        case EFFECTSIZE::BIG:
            angle = 60.0f;
            break;
    }
    // An earlier NONE may have disabled the light, so it is enabled again here.
    m_ViewLight->setEnabled(true);
    m_ViewLight->setSpotAngle(angle);
}

}  // namespace ringshot::classic
