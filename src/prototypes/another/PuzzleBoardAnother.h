#pragma once

#include <deque>
#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleAnotherPresetView;
class PuzzleBlockAnother;
class PuzzleViewAnother;

// "Another": a picked block is replaced by the next colour of the queue, and every group of three or
// more connected blocks of one colour around it vanishes. Empty cells are refilled, but only outside
// the columns the player faces.
class PuzzleBoardAnother : public Component {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
    using POSITION = classic::PuzzleBoard::POSITION;

    // Scene fields.
    int XCounts = 40;
    int YCounts = 6;
    int PreCounts = 10;

    // Column-major: cell (x, y) is entry x * YCounts + y.
    std::vector<Ref<PuzzleBlockAnother>> mBlocks;
    std::deque<COLORTYPE> mFillBlocks;
    Ref<PuzzleViewAnother> View;
    Ref<PuzzleAnotherPresetView> PreView;

    int width() const { return XCounts; }
    int height() const { return YCounts; }

    void Awake() override;
    void Update() override;

    void RegistView(PuzzleViewAnother* view);
    void RegistPreView(PuzzleAnotherPresetView* preView);
    void GenerateNewBoard();
    COLORTYPE getColor(int x, int y) const;
    void pushBlock(int x, int y, COLORTYPE color);
    void removeBlock(int x, int y);
    void MakeFillBlocks();
    void CheckBoard(int x, int y);
    void changeColor(int x, int y, COLORTYPE color);
    void pickBlock(int x, int y);
    void pickBlock(POSITION position) { pickBlock(position.X, position.Y); }
    void RegenBoard();

    PuzzleBlockAnother* blockAt(int x, int y) const;
    bool inGrid(int x, int y) const { return x >= 0 && x < XCounts && y >= 0 && y < YCounts; }

private:
    void _subCheck(int x, int y, COLORTYPE color, std::vector<bool>& visited, std::vector<POSITION>& list) const;
    void setCell(int x, int y, PuzzleBlockAnother* block);
};

}  // namespace ringshot::prototypes
