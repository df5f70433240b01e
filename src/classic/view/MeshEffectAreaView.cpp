/*
 * Turns an effect size into one object shown at a uniform scale, or hidden; the cell is ignored,
 * so the object's place comes from its parent.
 */
#include "classic/view/MeshEffectAreaView.h"

#include "platform/engine/Transform.h"

namespace ringshot::classic {

void MeshEffectAreaView::SetSizeAndPosition(int x, int y, EFFECTSIZE size) {
    (void)x;
    (void)y;
    if (!EffectArea) return;
    float scale = 0.0f;
    switch (size) {
        case EFFECTSIZE::NONE:
            // Returns before the scale is applied, so the hidden object keeps its last one.
            EffectArea->SetActive(false);
            return;
        case EFFECTSIZE::NOEFFECT:
            scale = 0.25f;
            break;
        case EFFECTSIZE::SINGLE:
            scale = 0.5f;
            break;
        case EFFECTSIZE::SMALL:
            scale = 2.0f;
            break;
        case EFFECTSIZE::BIG:
            scale = 4.0f;
            break;
    }
    EffectArea->SetActive(true);
    EffectArea->transform()->setLocalScale(vec3(scale));
}

}  // namespace ringshot::classic
