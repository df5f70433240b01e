#pragma once

#include <deque>

#include "classic/board/PuzzleBoard.h"
#include "game/board/Array2D.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot::prototypes {

class PuzzleEPresetView;
class PuzzleGBlock;
class PuzzleGBlockSet;
class PuzzleGController;
class PuzzleGView;

// Mode G's ring, empty at the start: a small piece lands wherever it is aimed, each block that does not
// fit costs one HP, and a full column is deleted as in the column-filling modes. A column of one colour
// pays double and gives one HP back.
class PuzzleGBoard : public Component {
public:
    using POSITION = classic::PuzzleBoard::POSITION;

    static constexpr float kMergeTime = 0.3f;
    static constexpr int kLineScore = 100;
    static constexpr int kPresetRange = 8;  // the preview shows shapes of the column-filling modes

    // Scene fields.
    int XCounts = 40;
    int YCounts = 6;
    int PreCounts = 10;  // kept for the scene; the queue length is PresetCount
    Ref<Transform> HandTransform;
    Ref<Transform> HoldTransform;
    int PresetCount = 10;
    int MAXHP = 10;
    MeshPtr GridMesh;  // kept for the scene
    MaterialPtr GridMaterial;

    Ref<PuzzleGBlockSet> mHands;
    Ref<PuzzleGBlockSet> mHold;
    Array2D<Ref<PuzzleGBlock>> mBlocks;
    std::deque<int> PresetList;
    int _score = 0;
    int _hp = 10;
    int _comboCount = 0;
    Ref<PuzzleGView> View;
    Ref<PuzzleGController> Controller;
    Ref<PuzzleEPresetView> PreView;

    int width() const { return XCounts; }
    int height() const { return YCounts; }
    int Score() const { return _score; }
    int HP() const { return _hp; }
    int ComboCount() const { return _comboCount; }
    PuzzleGBlock* blockAt(int x, int y) const;

    void Awake() override;

    void RegistView(PuzzleGView* view);
    void RegistController(PuzzleGController* controller);
    void RegistPreview(PuzzleEPresetView* preview);
    void StartGame();
    void DestroyBoard();
    // 0 when every block of the piece fits at (x, y), else minus the number that do not (0 without one).
    int isMergeable(int x, int y) const;
    void Merge(int x, int y, bool timeover = false);
    void CheckLine();
    void Hold();
    void Skip();
    void Rotate(bool right);

    virtual void GenerateBoard() {}
    virtual void MakeHandSet();

private:
    bool fits(int column, int row) const;
};

}  // namespace ringshot::prototypes
