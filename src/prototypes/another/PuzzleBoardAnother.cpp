/*
 * Fills the ring with random colours, swaps picked blocks for queued colours, and refills holes
 * away from the player's heading every frame. New blocks go through pushBlock(), which needs the
 * view set by RegistView() and writes the cell only if a block was made.
 */
#include "prototypes/another/PuzzleBoardAnother.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "prototypes/another/PuzzleBlockAnother.h"
#include "prototypes/another/PuzzleViewAnother.h"

namespace ringshot::prototypes {

template class MatchGrid<PuzzleBlockAnother, PuzzleViewAnother>;
template class MatchThreeBoard<PuzzleBlockAnother, PuzzleViewAnother>;

void PuzzleBoardAnother::Update() {
    RegenBoard();
}

void PuzzleBoardAnother::RegistView(PuzzleViewAnother* view) {
    View = view;
    if (view) view->Board = this;
}

void PuzzleBoardAnother::GenerateNewBoard() {
    Awake();
    mFillBlocks.clear();
    for (int x = 0; x < XCounts; ++x)
        for (int y = 0; y < YCounts; ++y) pushBlock(x, y, randomColor());
    MakeFillBlocks();
}

void PuzzleBoardAnother::pushBlock(int x, int y, COLORTYPE color) {
    if (!inGrid(x, y) || !View) return;
    if (PuzzleBlockAnother* block = placeNewBlock(x, y, color)) setCell(x, y, block);
}

void PuzzleBoardAnother::pickBlock(int x, int y) {
    if (!inGrid(x, y)) return;
    Debug::Log("pick");
    removeBlock(x, y);
    pushBlock(x, y, drawFillColor());
    // Checked after the new block is in its cell, so that block can complete a group.
    CheckBoard(x, y);
}

void PuzzleBoardAnother::RegenBoard() {
    Camera* camera = Camera::main();
    if (!camera || !View || XCounts <= 0) return;
    vec3 c = camera->transform()->forward();
    c.y = 0.0f;
    // Looking straight up or down leaves no horizontal heading to normalize, so this frame refills
    // nothing.
    if (math::magnitude(c) < math::kEpsilon) return;
    c = math::normalize(c);
    float a = math::angle(math::kForward, c);
    // The angle has no sign, so headings toward -X are mirrored: 90 degrees to the left becomes
    // 270.
    if (c.x < 0.0f) a = 360.0f - a;
    const int facing = View->GetAngleToXIndex(a);
    const int margin = XCounts / 6;
    // The count may pass XCounts and is wrapped below. With 12 columns and facing 10, margin is 2
    // and column runs 12 to 19: columns 0 to 7 are refilled, 8 to 11 are left.
    for (int column = facing + margin; column <= facing + XCounts - margin - 1; ++column) {
        const int x = column % XCounts;
        for (int y = 0; y < YCounts; ++y)
            if (!blockAt(x, y)) pushBlock(x, y, randomColor());
    }
}

}  // namespace ringshot::prototypes
