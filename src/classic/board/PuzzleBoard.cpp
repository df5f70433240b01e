/*
 * Keeps the ring's blocks in one flat list and works out how explosions, bombs and paint spread
 * over them. There is no grid: each block stores its own position and PickBlock searches for it,
 * so callers wrap the column first. Hits come in through Explosion_Base, Explosion_Big or ItemWork
 * and retire blocks through removeBlock. When a retired block has left the list, UpdateBoard finds
 * its cell empty and makes a new one. MakeBlocks turns that refilling on and DestroyAllBlocks
 * turns it off.
 */
#include "classic/board/PuzzleBoard.h"

#include <algorithm>
#include <string>

#include "classic/board/PuzzleBlock.h"
#include "classic/board/PuzzleController.h"
#include "classic/board/PuzzleSystemBase.h"
#include "classic/view/PuzzleEffectAreaView.h"
#include "classic/view/PuzzleView.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effector.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace ringshot::classic {

using SOUND = Effector::EFFECT_EVENT;
using PARTICLE = EffectManager::EFFECT_EVENT;

PuzzleBoard::PuzzleBoard() = default;
PuzzleBoard::PuzzleBoard(const PuzzleBoard& other) = default;
PuzzleBoard::~PuzzleBoard() = default;

void PuzzleBoard::Start() {
    _boardLocked = false;
}

void PuzzleBoard::RegistView(PuzzleView* view) {
    mView = view;
    if (view) view->RegistBoard(this);
}

void PuzzleBoard::RegistController(PuzzleController* con) {
    mController = con;
    if (con) con->RegistBoard(this);
}

void PuzzleBoard::RegistSystem(PuzzleSystemBase* system) {
    // Blocks are handed the system when they register, so one set later does not reach blocks
    // already on the list.
    mSystem = system;
}

int PuzzleBoard::wrapColumn(int x) const {
    // Without columns there is nothing to wrap, and the remainder below would divide by zero.
    if (XCounts <= 0) return x;
    // The remainder keeps the sign of x, so negatives are shifted up: with 12 columns, -1 becomes
    // 11 and 12 becomes 0.
    int m = x % XCounts;
    return m < 0 ? m + XCounts : m;
}

PuzzleBoard::COLORTYPE PuzzleBoard::Complement(COLORTYPE color) {
    if (!isPlayable(color)) return COLORTYPE::NONE;
    // Colours are paired four steps apart, so 1 gives 5 and 5 gives 1 again.
    return static_cast<COLORTYPE>((static_cast<int>(color) + 4) % 8);
}

Color PuzzleBoard::PaintColor(COLORTYPE color) {
    switch (color) {
        case COLORTYPE::RED:
            return {1, 0, 0, 1};
        case COLORTYPE::MAGENTA:
            return {1, 0, 1, 1};
        case COLORTYPE::YELLOW:
            return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
        case COLORTYPE::WHITE:
            return {1, 1, 1, 1};
        case COLORTYPE::CYAN:
            return {0, 1, 1, 1};
        case COLORTYPE::GREEN:
            return {0, 1, 0, 1};
        case COLORTYPE::BLUE:
            return {0, 0, 1, 1};
        case COLORTYPE::BLACK:
            return {0, 0, 0, 1};
        case COLORTYPE::NONE:
            break;
    }
    // NONE ends up here and is drawn white.
    return {1, 1, 1, 1};
}

vec3 PuzzleBoard::effectLocal(int x, int y) const {
    return mView ? mView->getPosition(x, y) : vec3(0.0f);
}

vec3 PuzzleBoard::effectWorld(int x, int y) const {
    return transform()->TransformPoint(effectLocal(x, y));
}

vec3 PuzzleBoard::effectOuter(int x, int y) const {
    // Keeps the cell's direction from the world origin but sets the distance to 5.5, so (0, 0, 2)
    // becomes (0, 0, 5.5).
    return math::normalize(effectWorld(x, y)) * 5.5f;
}

void PuzzleBoard::MakeBlock(int x, int y) {
    if (!mView) return;
    PuzzleBlock* block = mView->CreateBlankBlock();
    if (!block) return;
    // Registering also gives the block its system.
    block->RegistBoard(this);
    COLORTYPE color;
    // Preset colours are used up in order, by refills as well as by the first fill; random ones
    // follow.
    if (PreIndex < static_cast<int>(PreColors.size()))
        color = PreColors[static_cast<std::size_t>(PreIndex++)];
    else
        color = static_cast<COLORTYPE>(Random::shared().Range(0, 8));
    block->SetColor(color);
    mView->SetBlockPosition(block, x, y);
    // PickBlock compares this stored position, so without it the cell would still count as empty.
    block->SetBlockPosition(x, y);
}

void PuzzleBoard::MakeBlocks() {
    // Every new board starts again from the first preset. Rows fill one after another: with 12
    // columns the 13th preset lands in column 0 of row 1.
    PreIndex = 0;
    for (int y = 0; y < YCounts; ++y)
        for (int x = 0; x < XCounts; ++x) MakeBlock(x, y);
    UpdateFlag = true;
}

void PuzzleBoard::removeBlock(PuzzleBlock& block) {
    // The flags change at once while the object may live on for a moment, so later checks in the
    // same explosion already pass it over.
    block.setLocked(true);
    block.setIsLive(false);
    block.BlockDestroyWork();
}

void PuzzleBoard::DestroyAllBlocks() {
    // Refilling stops first, or the next UpdateBoard would fill the emptied cells again.
    UpdateFlag = false;
    // Destruction may unregister blocks (an object destroyed at once leaves the list): work on a copy.
    std::vector<Ref<PuzzleBlock>> all;
    all.swap(mBlocks);
    for (const Ref<PuzzleBlock>& block : all)
        if (block) removeBlock(*block);
    if (EffectView) EffectView->SetSizeAndPosition(-1, -1, EFFECTSIZE::NONE);
}

void PuzzleBoard::UpdateBoard() {
    if (UpdateFlag) CheckBoard();
}

void PuzzleBoard::CheckBoard() {
    // A dying block still fills its cell until it leaves the list, so the replacement appears
    // after that and not on top of it.
    for (int y = 0; y < YCounts; ++y)
        for (int x = 0; x < XCounts; ++x)
            if (!PickBlock(x, y)) MakeBlock(x, y);
}

PuzzleBlock* PuzzleBoard::PickBlock(int x, int y) const {
    return PickBlock(POSITION(x, y));
}

PuzzleBlock* PuzzleBoard::PickBlock(const POSITION& pos) const {
    for (const Ref<PuzzleBlock>& ref : mBlocks) {
        PuzzleBlock* block = ref.get();
        // The position alone is compared. Locked and dying blocks match too, so callers that
        // change a block check isTouchable themselves.
        if (block && *block == pos) return block;
    }
    return nullptr;
}

// Flood fill over connected blocks of one colour, by turns with DestroyBlock. Removing the block
// before looking at its neighbours is what ends the recursion, since a removed block is no longer
// touchable. Columns wrap round the ring, rows stop at the edges. Three red blocks side by side
// add 3 to the count.
void PuzzleBoard::Explosion_Sub(PuzzleBlock* block, int& count) {
    const int x = block->X();
    const int y = block->Y();
    removeBlock(*block);
    ++count;
    const COLORTYPE color = block->color();
    DestroyBlock(PickBlock(wrapColumn(x - 1), y), color, count);
    DestroyBlock(PickBlock(wrapColumn(x + 1), y), color, count);
    if (y < YCounts - 1) DestroyBlock(PickBlock(x, y + 1), color, count);
    if (y > 0) DestroyBlock(PickBlock(x, y - 1), color, count);
}

void PuzzleBoard::DestroyBlock(PuzzleBlock* block, COLORTYPE color, int& count) {
    if (block && block->isTouchable() && block->color() == color) Explosion_Sub(block, count);
}

void PuzzleBoard::Explosion_Base(int x, int y) {
    if (PuzzleBlock* b = PickBlock(x, y)) {
        int count = 0;
        const COLORTYPE color = b->color();
        // The first block is removed without a touchable check; the caller has to make sure of
        // that.
        Explosion_Sub(b, count);
        if (mSystem) mSystem->Action(color, count);
    }
    const vec3 w = effectWorld(x, y);
    if (mSystem) {
        if (EffectManager* particles = mSystem->particleEffector())
            particles->fireEffect(PARTICLE::POP_BLOCK_SMALL, w);
        if (Effector* sounds = mSystem->soundEffector()) sounds->Play(SOUND::GOOD, w);
    }
}

void PuzzleBoard::Explosion_Big(int x, int y) {
    PuzzleBlock* b = PickBlock(x, y);
    // Reached only through a hit on a live block in this cell; a missing block is a caller's mistake.
    if (!b) return;
    const COLORTYPE color = b->color();
    int count = 0;
    const vec3 w = effectWorld(x, y);
    if (mSystem) {
        if (EffectManager* particles = mSystem->particleEffector())
            particles->fireEffect(PARTICLE::POP_BLOCK_NORMAL, w);
        if (Effector* sounds = mSystem->soundEffector()) sounds->Play(SOUND::CRITICAL, w);
    }
    // The flood fill runs before the blast, and both add to one count. If the hit block has one
    // neighbour of its colour, on the left, and stands in a full ring away from the edge rows, the
    // fill counts 2 and the blast the other 7, making 9.
    Explosion_Sub(b, count);

    auto blast = [&](int cx, int cy) {
        PuzzleBlock* around = PickBlock(wrapColumn(cx), cy);
        // Any colour goes here, but blocks the flood fill took are skipped, so none is counted
        // twice.
        if (around && around->isTouchable()) {
            removeBlock(*around);
            ++count;
        }
    };
    if (y > 0) {
        blast(x - 1, y - 1);
        blast(x, y - 1);
        blast(x + 1, y - 1);
    }
    blast(x - 1, y);
    blast(x + 1, y);
    if (y < YCounts - 1) {
        blast(x - 1, y + 1);
        blast(x, y + 1);
        blast(x + 1, y + 1);
    }
    if (mSystem) mSystem->Action(color, count);
}

void PuzzleBoard::ItemWork(int x, int y, ITEMTYPE item) {
    // The hand's position means the item was not thrown at a cell, so there is nothing to change
    // on the board.
    if (!(x == kHand.X && y == kHand.Y)) {
        PuzzleBlock* t = PickBlock(x, y);
        // The comparison relies on the order of the enum: items placed before SMALLBOMB have no
        // effect on a cell.
        if (t && t->isLive() && item >= ITEMTYPE::SMALLBOMB && !t->locked()) {
            Effector* sounds = mSystem ? mSystem->soundEffector() : nullptr;
            EffectManager* particles = mSystem ? mSystem->particleEffector() : nullptr;
            switch (item) {
                case ITEMTYPE::SMALLBOMB:
                case ITEMTYPE::BIGBOMB: {
                    const bool small = item == ITEMTYPE::SMALLBOMB;
                    if (particles)
                        particles->fireEffect(small ? PARTICLE::BOMB_SMALL : PARTICLE::BOMB_BIG,
                                              effectOuter(x, y));
                    if (sounds) sounds->Play(SOUND::BOMB, effectLocal(x, y));
                    // The size is a reach in cells: 1 covers 3 by 3 and 2 covers 5 by 5.
                    bomb_block(x, y, small ? 1 : 2);
                    break;
                }
                case ITEMTYPE::SMALLPAINT:
                case ITEMTYPE::BIGPAINT:
                    if (sounds) sounds->Play(SOUND::PAINT, effectLocal(x, y));
                    paint_block(x, y, item == ITEMTYPE::SMALLPAINT ? 1 : 2);
                    break;
                case ITEMTYPE::SMALLTIME:
                    if (mSystem) mSystem->AddPlayTime(5.0f);
                    break;
                case ITEMTYPE::BIGTIME:
                    if (mSystem) mSystem->AddPlayTime(10.0f);
                    break;
                default:
                    break;
            }
        }
        Debug::Log("Item type " + std::string(ItemName(item)));
    }
    // Work is called in every case, also when the cell was empty or its block could not be
    // touched.
    if (mSystem) mSystem->Work();
}

void PuzzleBoard::bomb_block(int x, int y, int size) {
    if (!PickBlock(x, y)) return;
    for (int dx = -size; dx <= size; ++dx)
        for (int dy = -size; dy <= size; ++dy) {
            // Columns wrap and rows do not, as no ring block is stored at a row off the board. On
            // a ring narrower than the square a column comes up twice, and its blocks are skipped
            // the second time.
            PuzzleBlock* b = PickBlock(wrapColumn(x + dx), y + dy);
            if (b && b->isTouchable()) removeBlock(*b);
        }
}

void PuzzleBoard::paint_block(int x, int y, int size) {
    PuzzleBlock* t = PickBlock(x, y);
    if (!t) return;
    const COLORTYPE c = t->color();
    // Just the particles depend on a playable colour and a system; the painting below goes on
    // without them.
    if (isPlayable(c) && mSystem)
        if (EffectManager* particles = mSystem->particleEffector())
            particles->fireEffect(size == 1 ? PARTICLE::PAINT_SMALL : PARTICLE::PAINT_BIG, effectOuter(x, y),
                                  PaintColor(c));
    for (int dx = -size; dx <= size; ++dx)
        for (int dy = -size; dy <= size; ++dy) {
            // The centre gave the colour, so it is left as it is.
            if (dx == 0 && dy == 0) continue;
            PuzzleBlock* b = PickBlock(wrapColumn(x + dx), y + dy);
            // SetColor also makes a colour block of an item lying in the square.
            if (b && b->isTouchable()) b->SetColor(c);
        }
}

void PuzzleBoard::RegistBlock(PuzzleBlock* block) {
    if (!block) return;
    block->RegistSystem(mSystem.get());
    // Nothing here looks for a block that is already listed, so each should register once.
    mBlocks.emplace_back(block);
}

void PuzzleBoard::UnregistBlock(PuzzleBlock* block) {
    // References whose block is gone are swept out in the same go.
    std::erase_if(mBlocks, [block](const Ref<PuzzleBlock>& ref) { return !ref || ref.get() == block; });
}

void PuzzleBoard::SetPuzzleEffectSize(int x, int y, EFFECTSIZE size) {
    if (EffectView) EffectView->SetSizeAndPosition(x, y, size);
}

PuzzleBoard::COLORTYPE PuzzleBoard::GetType(const POSITION& pos) const {
    PuzzleBlock* block = PickBlock(pos);
    // NONE stands for an empty cell as well as for a block that is moving or being destroyed.
    return block && block->isTouchable() ? block->color() : COLORTYPE::NONE;
}

}  // namespace ringshot::classic
