#pragma once

#include <deque>
#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleAnotherPresetView;
class PuzzleBlockAnother2;
class PuzzleViewAnother2;

// "Another2": the ring starts as a checkerboard of blocks and holes; the held block (the next colour
// of the queue) is thrown at any cell and replaces what was there, and every group of three or more
// connected blocks of one colour around it vanishes. Nothing is refilled.
class PuzzleBoardAnother2 : public Component {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
    using POSITION = classic::PuzzleBoard::POSITION;

    static constexpr float kHandedDelay = 0.2f;

    // Scene fields.
    int XCounts = 40;
    int YCounts = 6;
    int PreCounts = 10;
    Ref<Transform> HandTransform;

    Ref<PuzzleBlockAnother2> mHands;
    // Column-major: cell (x, y) is entry x * YCounts + y.
    std::vector<Ref<PuzzleBlockAnother2>> mBlocks;
    std::deque<COLORTYPE> mFillBlocks;
    Ref<PuzzleViewAnother2> View;
    Ref<PuzzleAnotherPresetView> PreView;
    bool ThrowableFlag = false;

    int width() const { return XCounts; }
    int height() const { return YCounts; }

    void Awake() override;

    void RegistView(PuzzleViewAnother2* view);
    void RegistPreView(PuzzleAnotherPresetView* preView);
    void GenerateNewBoard();
    COLORTYPE getColor(int x, int y) const;
    void pushBlock(int x, int y, COLORTYPE color);
    void removeBlock(int x, int y);
    void MakeFillBlocks();
    void CheckBoard(int x, int y);
    void changeColor(int x, int y, COLORTYPE color);
    void HandUpdate();
    void getHandBlock();
    void Throw(int position_X, int position_Y);

    Routine ThrowEnded(int x, int y);
    Routine OnHanded();

    PuzzleBlockAnother2* blockAt(int x, int y) const;
    bool inGrid(int x, int y) const { return x >= 0 && x < XCounts && y >= 0 && y < YCounts; }

private:
    void _subCheck(int x, int y, COLORTYPE color, std::vector<bool>& visited, std::vector<POSITION>& list) const;
    void setCell(int x, int y, PuzzleBlockAnother2* block);
};

}  // namespace ringshot::prototypes
