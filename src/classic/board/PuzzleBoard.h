#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/ClassicCellTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace ringshot::classic {

class PuzzleBlock;
class PuzzleController;
class PuzzleEffectAreaView;
class PuzzleSystemBase;
class PuzzleView;

// The size of the aiming highlight; defined with PuzzleBlock, which names it PuzzleBlock::EFFECTSIZE.
enum class EFFECTSIZE : std::int32_t;

// The classic mode's ring: XCounts columns (the column index wraps) by YCounts rows (it does not), one
// block per cell. It makes and refills blocks and resolves what a throw does to the ring. Blocks are
// scene objects; the board only keeps a list of the registered ones and owns none of them.
class PuzzleBoard : public Component {
public:
    using BLOCKTYPE = ClassicCellTypes::BLOCKTYPE;
    using ITEMTYPE = ClassicCellTypes::ITEMTYPE;
    using COLORTYPE = ClassicCellTypes::COLORTYPE;
    // A cell (x, y), or one of the codes that are not cells (kHand, a reward slot, kGone).
    using POSITION = ClassicCellTypes::POSITION;
    static const POSITION kHand;
    static const POSITION kGone;
    static constexpr int kSlotColumn = -2;

    PuzzleBoard();
    PuzzleBoard(const PuzzleBoard& other);
    ~PuzzleBoard() override;

    // Scene fields.
    int XCounts = 10;
    int YCounts = 5;
    std::vector<COLORTYPE> PreColors;
    int PreIndex = 0;
    Ref<PuzzleEffectAreaView> EffectView;

    int width() const { return XCounts; }
    int height() const { return YCounts; }
    // While set the controller ignores all input. Nothing in the mode sets it; the board clears it when
    // it starts.
    bool boardLocked() const { return _boardLocked; }
    void setBoardLocked(bool locked) { _boardLocked = locked; }
    bool UpdateFlag = false;

    PuzzleView* view() const { return mView.get(); }
    PuzzleController* controller() const { return mController.get(); }
    PuzzleSystemBase* system() const { return mSystem.get(); }
    const std::vector<Ref<PuzzleBlock>>& blocks() const { return mBlocks; }

    void RegistView(PuzzleView* view);
    void RegistController(PuzzleController* con);
    void RegistSystem(PuzzleSystemBase* system);

    void MakeBlock(int x, int y);
    // Fills every cell, row by row, handing out PreColors from the start again.
    void MakeBlocks();
    // Ends the game's ring: every registered block (cells, hand, reward slots) is destroyed and refilling
    // stops.
    void DestroyAllBlocks();
    // Once per game frame: refills empty cells while refilling is on.
    void UpdateBoard();
    void CheckBoard();

    // The first registered block whose position code is pos (cells and the other codes alike), or null.
    PuzzleBlock* PickBlock(int x, int y) const;
    PuzzleBlock* PickBlock(const POSITION& pos) const;

    void Explosion_Base(int x, int y);
    void Explosion_Big(int x, int y);
    // Removes the 4-connected group of the block's colour, depth first; count grows by each removal.
    void Explosion_Sub(PuzzleBlock* block, int& count);
    void DestroyBlock(PuzzleBlock* block, COLORTYPE color, int& count);
    // (-1, -1) as the cell means there is no target: only the missions are refilled.
    void ItemWork(int x, int y, ITEMTYPE item);
    void bomb_block(int x, int y, int size);
    void paint_block(int x, int y, int size);

    void RegistBlock(PuzzleBlock* block);
    void UnregistBlock(PuzzleBlock* block);
    void SetPuzzleEffectSize(int x, int y, EFFECTSIZE size);
    COLORTYPE GetType(const POSITION& pos) const;

    // Where effects of cell (x, y) go: V the view's position, W that point in world space through this
    // object's frame, Q W pushed out to radius 5.5.
    vec3 effectLocal(int x, int y) const;
    vec3 effectWorld(int x, int y) const;
    vec3 effectOuter(int x, int y) const;

    bool isCell(int x, int y) const { return x >= 0 && x < XCounts && y >= 0 && y < YCounts; }
    // The column index on the ring, wrapping in both directions.
    int wrapColumn(int x) const;

    static COLORTYPE Complement(COLORTYPE color);
    static bool isPlayable(COLORTYPE color) { return color >= COLORTYPE::RED && color <= COLORTYPE::BLACK; }
    // The enumerator names the log lines use ("RED", "SMALLBOMB", ...).
    static constexpr std::string_view ColorName(COLORTYPE color) {
        return ClassicCellTypes::ColorName(color);
    }
    static constexpr std::string_view ItemName(ITEMTYPE item) { return ClassicCellTypes::ItemName(item); }
    // The tint of the paint particles of a colour.
    static Color PaintColor(COLORTYPE color);

    void Start() override;

private:
    // Locks, kills and starts the destruction of one block; the shared step of every removal.
    static void removeBlock(PuzzleBlock& block);

    bool _boardLocked = false;
    Ref<PuzzleView> mView;
    Ref<PuzzleController> mController;
    Ref<PuzzleSystemBase> mSystem;
    std::vector<Ref<PuzzleBlock>> mBlocks;
};

inline constexpr PuzzleBoard::POSITION PuzzleBoard::kHand{-1, -1};
inline constexpr PuzzleBoard::POSITION PuzzleBoard::kGone{-3, -3};

}  // namespace ringshot::classic
