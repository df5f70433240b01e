#pragma once

#include <array>

#include "classic/board/PuzzleBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Mesh.h"

namespace ringshot {
class MeshRenderer;
}

namespace ringshot::prototypes {

class PuzzleViewAnother;

// A block of the "Another" ring; the gaze picks it by its collider.
class PuzzleBlockAnother : public Component {
public:
    using COLORTYPE = classic::PuzzleBoard::COLORTYPE;
    using POSITION = classic::PuzzleBoard::POSITION;

    Ref<PuzzleViewAnother> View;
    // Scene fields.
    Ref<MeshRenderer> MeshFilter;
    Ref<MeshRenderer> Renderer;
    std::array<MeshPtr, 8> Meshes;

    COLORTYPE _color = COLORTYPE::RED;
    POSITION _position;

    COLORTYPE Color() const { return _color; }
    POSITION Position() const { return _position; }
    void ChangeColor(COLORTYPE color);
    void SetPosition(int x, int y);
    void DestroySelf();
};

}  // namespace ringshot::prototypes
