/*
 * Plays the mode in which bracketed blocks vanish and the remaining ones grow back. Throw accepts
 * only an empty cell with a bracket, and once the block has landed CheckBoard changes the run, its
 * cap and the block itself to NONE, which removes them. Separately, Update counts time in Timer,
 * and CheckRoutine lets each connected group gain at most one block per period.
 */
#include "prototypes/bracket/PuzzleDBoard.h"

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "prototypes/bracket/BlockBase.h"
#include "prototypes/bracket/ViewBase.h"

namespace ringshot::prototypes {

void PuzzleDBoard::Update() {
    // A regenTime of 0 or less turns regrowth off.
    if (regenTime > 0.0f && Timer >= regenTime) {
        // Subtracting keeps the overshoot: with regenTime 5 and Timer 5.02, the next period starts
        // at 0.02.
        Timer -= regenTime;
        CheckRoutine();
    }
    Timer += Time::deltaTime();
}

void PuzzleDBoard::MakeStartBoard() {
    makePillarBoard();
}

void PuzzleDBoard::Throw(POSITION position) {
    if (!mHands || !ThrowableFlag || !inGrid(position.X, position.Y) || !View) return;
    const int x = position.X;
    const int y = position.Y;
    BlockBase* block = releaseHand();
    const vec3 target = View->GetBlockPosition(position);
    if (!blockAt(x, y) && preCheckBoard(x, y, block->Color())) {
        ThrowableFlag = false;
        land(block, x, y, target);
    } else {
        // The flag stays set: the next block may be thrown as soon as it is taken.
        miss(block, target);
    }
}

Routine PuzzleDBoard::CheckBoard(int x, int y) {
    co_await NextFrame();
    const COLORTYPE color = getColor(x, y);
    bool removed = false;
    for (const Bracket& bracket : findBrackets(x, y, color, true)) {
        ColorChanges(bracket.cells, COLORTYPE::NONE);
        removed = true;
    }
    // The thrown block is sent off once, however many directions matched, and stays on the ring if
    // none did. With A thrown beside B, A, all three vanish.
    if (removed) ColorChanges({POSITION(x, y)}, COLORTYPE::NONE);
    MakeFillBlocks();
}

std::vector<std::vector<PuzzleDBoard::POSITION>> PuzzleDBoard::findGroups() const {
    std::vector<bool> visited(static_cast<std::size_t>(width() * height()), false);
    std::vector<std::vector<POSITION>> groups;
    for (int x = 0; x < width(); ++x)
        for (int y = 0; y < height(); ++y) {
            // Cells are numbered column by column: with height 6, cell (2, 3) has index 15.
            const auto index = static_cast<std::size_t>(x * height() + y);
            if (visited[index]) continue;
            if (!blockAt(x, y)) {
                visited[index] = true;
                continue;
            }
            std::vector<POSITION> group;
            _subGroupFind(x, y, visited, group);
            groups.push_back(std::move(group));
        }
    return groups;
}

void PuzzleDBoard::CheckRoutine() {
    // All groups are found before anything grows, so a new block cannot join or merge groups
    // within the same pass.
    for (std::vector<POSITION>& group : findGroups()) makeRandomBlock(std::move(group));
}

void PuzzleDBoard::_subGroupFind(int x, int y, std::vector<bool>& visited,
                                 std::vector<POSITION>& group) const {
    const auto index = static_cast<std::size_t>(x * height() + y);
    if (visited[index]) return;
    // Marked before the recursion, which would otherwise go back and forth between neighbours
    // without end.
    visited[index] = true;
    if (!blockAt(x, y)) return;
    group.emplace_back(x, y);
    _subGroupFind(wrapX(x + 1), y, visited, group);
    _subGroupFind(wrapX(x - 1), y, visited, group);
    if (y < height() - 1) _subGroupFind(x, y + 1, visited, group);
    if (y > 0) _subGroupFind(x, y - 1, visited, group);
}

void PuzzleDBoard::makeRandomBlock(std::vector<POSITION> group) {
    std::vector<POSITION> empty;
    // Tries members in random order until one has a free neighbour, dropping each from the group,
    // which is why the group is taken by value. If none has one, nothing grows.
    while (!group.empty() && empty.empty()) {
        const int pick = Random::shared().Range(0, static_cast<int>(group.size()));
        const POSITION member = group[static_cast<std::size_t>(pick)];
        const POSITION around[] = {{wrapX(member.X + 1), member.Y},
                                   {wrapX(member.X - 1), member.Y},
                                   {member.X, member.Y + 1},
                                   {member.X, member.Y - 1}};
        // The row is tested before blockAt because the entries above and below may lie outside the
        // grid, while x is already wrapped.
        for (const POSITION& cell : around)
            if (cell.Y >= 0 && cell.Y < height() && !blockAt(cell.X, cell.Y)) empty.push_back(cell);
        group.erase(group.begin() + pick);
    }
    if (empty.empty()) return;
    const POSITION chosen =
        empty[static_cast<std::size_t>(Random::shared().Range(0, static_cast<int>(empty.size())))];
    pushBlock(chosen.X, chosen.Y, randomColor());
}

}  // namespace ringshot::prototypes
