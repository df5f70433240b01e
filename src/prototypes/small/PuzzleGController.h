#pragma once

#include "common/ClassicCellTypes.h"
#include "game/board/Array2D.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class PuzzleControlButton;
}

namespace ringshot::prototypes {

class PuzzleGBoard;
class PuzzleGView;

// Mode G's controls: the head aims (from where the piece's blocks hang in front of it), the aimed
// footprint lights up in the piece's shape, Left and Right turn the piece, and the piece is dropped by
// a press or by itself MAXSHOTTIME seconds after it arrived, at the cell last aimed at.
class PuzzleGController : public Component {
public:
    using POSITION = classic::ClassicCellTypes::POSITION;

    Ref<PuzzleGBoard> Board;
    Ref<PuzzleGView> View;
    Ref<Transform> Origin;
    // Scene fields.
    Ref<Transform> HandNode;
    MeshPtr GridMesh;
    MaterialPtr GridMaterial;
    MaterialPtr GridSelectMaterial;
    float MAXSHOTTIME = 2.5f;

    bool ButtonFlag = false;
    // Entry [x, y + 1] is the target of cell (x, y); row -1 lies below the ring.
    Array2D<Ref<PuzzleControlButton>> buttons;
    float _shotTimer = 0.0f;
    bool _shotFlag = false;
    POSITION Selected{0, 0};

    float ShotTimer() const { return _shotTimer; }

    void Awake() override;

    void CreateController();
    // Called by the scene root each frame while a game runs.
    virtual void UpdateController();
    void shot(bool timeover = false);
    void rayCast();
    void changeMaterial();
    // A new piece in hand: its clock starts.
    void onHand();
};

}  // namespace ringshot::prototypes
