#pragma once

#include <vector>

#include "classic/view/PuzzleView.h"
#include "classickit/BlockMesh.h"
#include "classickit/ItemRenderObject.h"
#include "classickit/RenderObjectBase.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"

namespace ringshot::classic {

// The ring made visible: cells on a circle of radius BlockDepth around this object's vertical axis,
// rows 0.7 apart centred on its height, turning slowly. Blocks in cells are children of this object;
// the held block is a child of HandPosition; reward items sit in world space.
class VRPuzzleView : public PuzzleView {
public:
    using COLORTYPE = PuzzleBoard::COLORTYPE;

    VRPuzzleView();
    VRPuzzleView(const VRPuzzleView& other);
    ~VRPuzzleView() override;

    std::vector<BlockMesh> m_BlockMeshes;
    MaterialPtr m_BlockMaterial;
    std::vector<RenderObjectBase> m_BlockRenderObject;  // kept for scenes; the code reads none of it
    std::vector<ItemRenderObject> m_ItemRenderObject;
    float BlockDepth = 2.0f;
    float MeshScale = 0.5f;
    float CylinderSpeed = 10.0f;  // degrees per second
    Ref<Transform> HandPosition;

    vec3 getPosition(int x, int y) override { return getPosition(x, y, 1.0f); }
    vec3 getPosition(int x, int y, float depthScale);
    // Places a new colour block far out on its cell's spoke (five times the radius), facing the centre.
    void SetBlockPosition(PuzzleBlock* block, int x, int y) override;
    PuzzleBlock* CreateBlankBlock() override;
    PuzzleBlock* CreateItemBlock(ITEMTYPE type) override;

    // Parents the block as its position code asks, keeping its world pose.
    void SetBlockParent(PuzzleBlock* block);
    // Null when the shape index or colour names no mesh.
    MeshPtr GetColorMesh(int idx, COLORTYPE color) const;

    void Update() override;
};

}  // namespace ringshot::classic
