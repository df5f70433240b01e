#pragma once

#include <deque>

#include "classic/board/PuzzleBoard.h"
#include "game/board/Array2D.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace ringshot::prototypes {

class PuzzleEBlock;
class PuzzleEBlockSet;
class PuzzleEPresetView;
class PuzzleEView;

// Mode E's ring: the player drops 3 x 3 pieces centred on the aimed cell where they fit; a column that
// fills up is deleted and the columns after it close the gap. The ring starts with a few random blocks
// per column; a piece can be kept on hold or skipped.
class PuzzleEBoard : public Component {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
    using POSITION = classic::PuzzleBoard::POSITION;

    static constexpr float kMergeTime = 0.3f;
    static constexpr int kLineScore = 100;

    // Scene fields.
    int XCounts = 40;
    int YCounts = 6;
    int PreCounts = 10;  // kept for the scene; the queue length is PresetCount
    Ref<Transform> HandTransform;
    Ref<Transform> HoldTransform;
    int PresetCount = 10;

    Ref<PuzzleEBlockSet> mHands;
    Ref<PuzzleEBlockSet> mHold;
    Array2D<Ref<PuzzleEBlock>> mBlocks;
    std::deque<int> PresetList;
    int _score = 0;
    Ref<PuzzleEView> View;
    Ref<PuzzleEPresetView> PreView;

    int width() const { return XCounts; }
    int height() const { return YCounts; }
    int Score() const { return _score; }
    PuzzleEBlock* blockAt(int x, int y) const;

    void Awake() override;

    void RegistView(PuzzleEView* view);
    void RegistPreview(PuzzleEPresetView* preview);
    void StartGame();
    void DestroyBoard();
    bool isMergeable(int x, int y) const;
    void Merge(int x, int y);
    void CheckLine();
    void Hold();
    void Skip();
    void Rotate(bool right);

    virtual void GenerateBoard();
    virtual void MakeHandSet();

protected:
    // The next shape of the queue into the hand; with `oneColour` all its blocks take one random colour
    // (drawn after the queue's), else each its cell's colour.
    void makeHand(bool oneColour);
    // A new block of a random colour (drawn once the block is made) in the cell, already in place.
    void putBlock(int x, int y);
    static int randomColor();
    int wrapX(int x) const;
};

}  // namespace ringshot::prototypes
