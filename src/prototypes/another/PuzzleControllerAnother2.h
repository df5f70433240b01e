#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"

namespace ringshot::prototypes {

class PuzzleBoardAnother2;
class PuzzleViewAnother2;

// One outlined target per cell; a press while the head looks at one throws the held block there.
class PuzzleControllerAnother2 : public Component {
public:
    static constexpr float kRayLength = 10.0f;

    Ref<PuzzleViewAnother2> View;
    Ref<PuzzleBoardAnother2> Board;
    // Scene field.
    MaterialPtr lineMaterial;
    Ref<Transform> Origin;
    bool ButtonFlag = false;

    void Awake() override;
    void CreateController();
    void UpdateController();
};

}  // namespace ringshot::prototypes
