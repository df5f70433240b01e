/*
 * Gives effect area views a base whose sizing call does nothing, so that a subclass overriding it
 * decides what is shown.
 */
#include "classic/view/PuzzleEffectAreaView.h"

namespace ringshot::classic {

PuzzleEffectAreaView::PuzzleEffectAreaView() = default;
PuzzleEffectAreaView::PuzzleEffectAreaView(const PuzzleEffectAreaView& other) = default;
PuzzleEffectAreaView::~PuzzleEffectAreaView() = default;

void PuzzleEffectAreaView::SetSizeAndPosition(int x, int y, EFFECTSIZE size) {
    (void)x;
    (void)y;
    (void)size;
}

}  // namespace ringshot::classic
