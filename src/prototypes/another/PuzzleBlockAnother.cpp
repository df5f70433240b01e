#include "prototypes/another/PuzzleBlockAnother.h"

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/MeshRenderer.h"
#include "prototypes/another/PuzzleViewAnother.h"

namespace ringshot::prototypes {

void PuzzleBlockAnother::ChangeColor(COLORTYPE color) {
    const auto index = static_cast<std::size_t>(color);
    if (MeshFilter && index < Meshes.size()) MeshFilter->setMesh(Meshes[index]);
    _color = color;
}

void PuzzleBlockAnother::SetPosition(int x, int y) {
    _position = POSITION(x, y);
    if (View) transform()->setLocalPosition(View->GetBlockPosition(x, y));
}

void PuzzleBlockAnother::DestroySelf() { Destroy(gameObject()); }

}  // namespace ringshot::prototypes
