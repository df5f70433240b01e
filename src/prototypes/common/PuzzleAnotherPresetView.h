#pragma once

#include <array>
#include <vector>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class MeshRenderer;
}

namespace ringshot::prototypes {

// Shows the queue of coming colours: slot 0 is the next colour. It turns with the player's level gaze
// so the queue stays in view wherever the player looks.
class PuzzleAnotherPresetView : public Component {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;

    static constexpr float kSlideDistance = 0.8f;
    static constexpr float kSlideTime = 0.5f;

    // Scene fields.
    std::array<MeshPtr, 8> Meshes;
    std::vector<Ref<MeshRenderer>> Lists;

    std::vector<vec3> basePositions;
    Ref<Transform> target;

    void Awake() override;
    void Update() override;

    // Colours from the next one on; slots beyond the data keep what they showed.
    void UpdateData(const std::vector<COLORTYPE>& data);

    // What the last UpdateData showed, next first (for checks and tools).
    const std::vector<COLORTYPE>& shown() const { return shown_; }

private:
    Routine slide(int slot);

    std::vector<COLORTYPE> shown_;
};

}  // namespace ringshot::prototypes
