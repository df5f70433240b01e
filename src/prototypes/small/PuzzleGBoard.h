#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "prototypes/common/RingBoard.h"

namespace ringshot::prototypes {

class PuzzleGBlock;
class PuzzleGBlockSet;
class PuzzleGController;
class PuzzleGView;

extern template class RingBoard<PuzzleGBlock, PuzzleGBlockSet, PuzzleGView>;

// Mode G's ring, empty at the start: a small piece lands wherever it is aimed, each block that does not
// fit costs one HP, and a full column is deleted as in the column-filling modes. A column of one colour
// pays double and gives one HP back.
class PuzzleGBoard : public RingBoard<PuzzleGBlock, PuzzleGBlockSet, PuzzleGView> {
public:
    static constexpr int kPresetRange = 8;  // the preview shows shapes of the column-filling modes

    // Scene fields.
    int MAXHP = 10;
    MeshPtr GridMesh;  // kept for the scene
    MaterialPtr GridMaterial;

    int _hp = 10;
    int _comboCount = 0;
    Ref<PuzzleGController> Controller;

    int HP() const { return _hp; }
    int ComboCount() const { return _comboCount; }

    void RegistController(PuzzleGController* controller);
    void StartGame() override;
    // 0 when every block of the piece fits at (x, y), else minus the number that do not (0 without one).
    int isMergeable(int x, int y) const;
    void Merge(int x, int y, bool timeover = false);
    void CheckLine();

    void MakeHandSet() override;

protected:
    int shapeRange() const override { return kPresetRange; }

private:
    bool fits(int column, int row) const;
};

}  // namespace ringshot::prototypes
