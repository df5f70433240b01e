#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ringshot::prototypes {

class PuzzleEBoard;
class PuzzleEView;

// Mode E's controls: up and down turn the piece; the press drops it on the aimed cell where it fits,
// or acts on the hold and skip targets (column < 0, row -2 and -1). One press acts once; its release
// is only seen while the gaze is on a target.
class PuzzleEController : public Component {
public:
    static constexpr int kHoldRow = -2;
    static constexpr int kSkipRow = -1;

    Ref<PuzzleEBoard> Board;
    Ref<PuzzleEView> View;
    Ref<Transform> Origin;
    bool ButtonFlag = false;
    // Scene fields.
    MeshPtr GridMesh;
    MaterialPtr GridMaterial;

    void Awake() override;

    // One target per cell.
    void CreateController();
    // Called by the scene root each frame while a game runs.
    virtual void UpdateController();

protected:
    // The head's node, taken again should the camera have come after this scene.
    Transform* origin();
};

}  // namespace ringshot::prototypes
