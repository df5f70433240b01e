/*
 * Runs a throw from the hand to its effect on the ring, and holds the bracket search that modes C
 * and D reuse. getHandBlock fills the hand and OnHanded sets ThrowableFlag; Throw then empties the
 * hand and sends the block off through land or miss. Both lead to HandUpdate, by way of ThrowEnded
 * or ThrowFailed, and the cycle starts again. The search goes from preCheckBoard or findBrackets
 * through check to walk, and only reads the board.
 */
#include "prototypes/bracket/PuzzleBBoard.h"

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "prototypes/bracket/BlockBase.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

void PuzzleBBoard::MakeStartBoard() {
    for (int x = 0; x < width(); ++x)
        for (int y = 0; y < height(); ++y) pushBlock(x, y, randomColor());
}

void PuzzleBBoard::makePillarBoard() {
    int previousHeight = 0;
    // Starting at 0 keeps the first pillar off the bottom row whenever it has another row to start
    // in.
    int previousLow = 0;
    // An odd width leaves the last column empty: width 7 uses columns 0 to 5.
    for (int left = 0; left < width() - 1; left += 2) {
        // Heights are 1 to 3, or 2 to 4 after a pillar of height 1, so low pillars do not follow
        // each other.
        int pillar = 1 + Random::shared().Range(0, 3);
        if (previousHeight == 1) ++pillar;
        // A ring lower than the tallest pillar clips it rather than reaching past the top row.
        if (pillar > height()) pillar = height();
        const int lowest = height() - pillar;  // the highest row the pillar may start in
        // Range leaves out its upper bound: with height 6 and pillar 3, lowest is 3 and low is
        // drawn from 0 to 3.
        int low = Random::shared().Range(0, lowest + 1);
        // With a single possible row there is nothing to draw again from.
        while (lowest > 0 && low == previousLow) low = Random::shared().Range(0, lowest + 1);
        for (int y = low; y < low + pillar; ++y) {
            pushBlock(left, y, randomColor());
            pushBlock(left + 1, y, randomColor());
        }
        previousHeight = pillar;
        previousLow = low;
    }
}

void PuzzleBBoard::getHandBlock() {
    if (!View) return;
    BlockBase* block = View->createBlankBlock();
    if (!block) return;
    block->ChangeColor(takeFillColor());
    block->transform()->SetParent(HandTransform.get(), false);
    // Set before HandWork, so the block already counts as held when OnHanded allows the throw.
    mHands = block;
    block->HandWork([this] { return OnHanded(); });
}

Routine PuzzleBBoard::OnHanded() {
    co_await WaitForSeconds(kHandedDelay);
    ThrowableFlag = true;
}

BlockBase* PuzzleBBoard::releaseHand() {
    BlockBase* block = mHands.get();
    mHands = nullptr;
    if (block && View) block->transform()->SetParent(View->transform(), true);
    return block;
}

void PuzzleBBoard::Throw(POSITION position) {
    if (!mHands || !ThrowableFlag || !inGrid(position.X, position.Y) || !View) return;
    const int x = position.X;
    const int y = position.Y;
    BlockBase* block = releaseHand();
    ThrowableFlag = false;
    const vec3 target = View->GetBlockPosition(position);
    // The search starts one cell away from the target, so a block still in that cell has no say in
    // the result.
    if (preCheckBoard(x, y, block->Color())) {
        // The old block goes first: once land has set the cell, this call would remove the thrown
        // block instead.
        removeBlock(x, y);
        land(block, x, y, target);
    } else {
        miss(block, target);
    }
}

void PuzzleBBoard::land(BlockBase* block, int x, int y, vec3 target) {
    setCell(x, y, block);
    block->SetPosition(x, y);
    block->ThrowTo(target, [this, x, y] { return ThrowEnded(x, y); });
}

void PuzzleBBoard::miss(BlockBase* block, vec3 target) {
    Ref<BlockBase> thrown = block;
    block->ThrowTo(target, [this, thrown] { return ThrowFailed(thrown); });
}

// The hand stays empty until the mode's own CheckBoard has finished, so Throw refuses everything
// in the meantime.
Routine PuzzleBBoard::ThrowEnded(int x, int y) {
    co_await NextFrame();
    co_await CheckBoard(x, y);
    co_await NextFrame();
    HandUpdate();
}

Routine PuzzleBBoard::ThrowFailed(Ref<BlockBase> block) {
    co_await NextFrame();
    // The block may have gone during the wait; the hand is refilled in either case.
    if (block) block->DestroySelf();
    HandUpdate();
}

Routine PuzzleBBoard::CheckBoard(int x, int y) {
    co_await NextFrame();
    const COLORTYPE color = getColor(x, y);
    for (const Bracket& bracket : findBrackets(x, y, color, false)) ColorChanges(bracket.cells, color);
    MakeFillBlocks();
}

void PuzzleBBoard::ColorChanges(const std::vector<POSITION>& cells, COLORTYPE color) {
    for (const POSITION& cell : cells)
        if (BlockBase* block = blockAt(cell.X, cell.Y)) block->ChangeColor(color);
}

// Uses the same check as findBrackets, so on the same board it is true exactly when findBrackets
// would return something, but it stops at the first match.
bool PuzzleBBoard::preCheckBoard(int x, int y, COLORTYPE baseColor) const {
    std::vector<POSITION> list;
    for (Direction direction : kDirections)
        if (check(direction, x, y, baseColor, list, false)) return true;
    return false;
}

std::vector<PuzzleBBoard::Bracket> PuzzleBBoard::findBrackets(int x, int y, COLORTYPE color,
                                                              bool includeCap) const {
    std::vector<Bracket> found;
    std::vector<POSITION> list;
    for (Direction direction : kDirections)
        if (check(direction, x, y, color, list, includeCap)) found.push_back({direction, list});
    return found;
}

bool PuzzleBBoard::check(Direction direction, int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                         bool includeCap) const {
    switch (direction) {
        case Direction::Left:
            return _leftCheck(cx, cy, color, list, includeCap);
        case Direction::Right:
            return _rightCheck(cx, cy, color, list, includeCap);
        case Direction::Up:
            return _upCheck(cx, cy, color, list, includeCap);
        case Direction::Down:
            return _downCheck(cx, cy, color, list, includeCap);
        case Direction::UpLeft:
            return _upleftCheck(cx, cy, color, list, includeCap);
        case Direction::UpRight:
            return _uprightCheck(cx, cy, color, list, includeCap);
        case Direction::DownLeft:
            return _downleftCheck(cx, cy, color, list, includeCap);
        case Direction::DownRight:
            return _downrightCheck(cx, cy, color, list, includeCap);
    }
    return false;
}

// The eight named checks differ only in the step they hand to walk: x falls to the left and y
// rises upwards, so up-left is (-1, 1).
bool PuzzleBBoard::_leftCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                              bool includeCap) const {
    return walk(cx, cy, -1, 0, color, list, includeCap);
}
bool PuzzleBBoard::_rightCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                               bool includeCap) const {
    return walk(cx, cy, 1, 0, color, list, includeCap);
}
bool PuzzleBBoard::_upCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                            bool includeCap) const {
    return walk(cx, cy, 0, 1, color, list, includeCap);
}
bool PuzzleBBoard::_downCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                              bool includeCap) const {
    return walk(cx, cy, 0, -1, color, list, includeCap);
}
bool PuzzleBBoard::_upleftCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                                bool includeCap) const {
    return walk(cx, cy, -1, 1, color, list, includeCap);
}
bool PuzzleBBoard::_uprightCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                                 bool includeCap) const {
    return walk(cx, cy, 1, 1, color, list, includeCap);
}
bool PuzzleBBoard::_downleftCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                                  bool includeCap) const {
    return walk(cx, cy, -1, -1, color, list, includeCap);
}
bool PuzzleBBoard::_downrightCheck(int cx, int cy, COLORTYPE color, std::vector<POSITION>& list,
                                   bool includeCap) const {
    return walk(cx, cy, 1, -1, color, list, includeCap);
}

// Collects cells of other colours outwards from (cx, cy) until one of the given colour closes the
// run. With colour A thrown at x = 1, going right over B, C, A collects x = 2 and 3 and returns
// true; includeCap adds x = 4. A gap, the top or bottom edge, or a row walked to its end without a
// match gives false. The list counts only with true, since a run cut off at an edge leaves its
// cells in it.
bool PuzzleBBoard::walk(int cx, int cy, int dx, int dy, COLORTYPE color, std::vector<POSITION>& list,
                        bool includeCap) const {
    list.clear();
    // Along a row the walk wraps, so it stops one short of coming back to its start.
    const int steps = dy == 0 ? width() - 1 : height();
    for (int i = 1; i <= steps; ++i) {
        const int y = cy + dy * i;
        if (y < 0 || y >= height()) break;
        // On a ring 8 wide, the second step left from x = 1 gives -1, which wraps to 7.
        const int x = wrapX(cx + dx * i);
        const BlockBase* block = blockAt(x, y);
        if (!block) {
            list.clear();
            return false;
        }
        if (block->Color() == color) {
            // A direct neighbour of the same colour encloses nothing, so the walk ends rather than
            // looking for a later match.
            if (list.empty()) return false;
            if (includeCap) list.emplace_back(x, y);
            return true;
        }
        list.emplace_back(x, y);
    }
    return false;
}

}  // namespace ringshot::prototypes
