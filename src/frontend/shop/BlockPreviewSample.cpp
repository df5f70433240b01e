/*
 * Builds a centred row of sample blocks as children of this object and swaps it for another skin
 * on request. The blocks are not kept in a list: removal finds them again by searching the
 * children.
 */
#include "frontend/shop/BlockPreviewSample.h"

#include "game/board/PuzzleRBlock.h"
#include "platform/engine/World.h"

namespace ringshot {

void BlockPreviewSample::Start() {
    MakePreview();
}

void BlockPreviewSample::MakePreview() {
    using COLORTYPE = PuzzleRBlock::COLORTYPE;
    constexpr COLORTYPE kColors[] = {COLORTYPE::RED,    COLORTYPE::GREEN, COLORTYPE::BLUE,
                                     COLORTYPE::YELLOW, COLORTYPE::WHITE, COLORTYPE::BLACK};
    PuzzleRBlock* blockTemplate = origin.get();
    if (!blockTemplate) return;
    for (int i = 0; i < 6; ++i) {
        PuzzleRBlock* block = Instantiate(blockTemplate, transform());
        if (!block) return;
        block->transform()->setLocalScale(vec3(1.0f));
        // Six blocks one unit apart run from x -2.5 to 2.5, so the row is centred on this object.
        block->transform()->setLocalPosition(vec3(static_cast<float>(i) - 2.5f, 0.0f, 0.0f));
        block->ChangeColor(kColors[i]);
    }
}

void BlockPreviewSample::RemovePreview() {
    // The true argument includes inactive blocks, which would otherwise stay behind.
    for (PuzzleRBlock* block : GetComponentsInChildren<PuzzleRBlock>(true)) Destroy(block->gameObject());
}

// Removal must come first: it takes every block found below this object, so a row built before it
// would go too.
void BlockPreviewSample::ShowPreview(const Ref<PuzzleRBlock>& skin) {
    RemovePreview();
    origin = skin;
    MakePreview();
}

}  // namespace ringshot
