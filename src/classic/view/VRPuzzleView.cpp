/*
 * Lays blocks out on a cylinder, builds their objects and turns the cylinder each frame.
 * getPosition answers in the ring's frame for cells, in the hand anchor's frame for the hand and
 * in world space for slots, and SetBlockParent picks the matching parent; change one without the
 * other and moves end in the wrong place. A new colour block is put far outside its cell, from
 * where VRPuzzleBlock's move brings it in.
 */
#include "classic/view/VRPuzzleView.h"

#include "classic/view/VRPuzzleBlock.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot::classic {

VRPuzzleView::VRPuzzleView() = default;
VRPuzzleView::VRPuzzleView(const VRPuzzleView& other) = default;
VRPuzzleView::~VRPuzzleView() = default;

vec3 VRPuzzleView::getPosition(int x, int y, float depthScale) {
    if (x == PuzzleBoard::kHand.X && y == PuzzleBoard::kHand.Y) return vec3(0.0f);
    if (x == PuzzleBoard::kSlotColumn) return GetItemSlotPosition(y);
    // Without a board the counts fall back to 1, which keeps the division by columns valid.
    const int columns = mBoard ? mBoard->XCounts : 1;
    const int rows = mBoard ? mBoard->YCounts : 1;
    // With 4 rows the heights are -1.05, -0.35, 0.35 and 1.05, so the middle of the ring lies at
    // this object's height.
    const float height = (static_cast<float>(y) - static_cast<float>(rows) * 0.5f + 0.5f) * 0.7f;
    // Column 0 lies on the +Z side; with 12 columns, column 3 is turned by 90 degrees.
    const float degrees = static_cast<float>(x) * (360.0f / static_cast<float>(columns));
    return math::rotate(math::angleAxis(degrees, math::kUp), vec3(0.0f, height, BlockDepth * depthScale));
}

void VRPuzzleView::SetBlockParent(PuzzleBlock* block) {
    if (!block) return;
    Transform* node = block->transform();
    if (block->position() == PuzzleBoard::kHand)
        node->SetParent(HandPosition.get(), true);
    else if (block->X() == PuzzleBoard::kSlotColumn)
        node->SetParent(nullptr, true);
    else
        node->SetParent(transform(), true);
}

void VRPuzzleView::SetBlockPosition(PuzzleBlock* block, int x, int y) {
    if (!block) return;
    Transform* node = block->transform();
    node->SetParent(transform(), true);
    // With a BlockDepth of 2 the block starts 10 units from the axis, at its cell's own height and
    // angle.
    node->setLocalPosition(getPosition(x, y, 5.0f));
    node->LookAt(transform()->position());
    // The starting size only: MoveAction grows the block from here to scale 1 on its way in.
    node->setLocalScale(vec3(MeshScale));
}

MeshPtr VRPuzzleView::GetColorMesh(int idx, COLORTYPE color) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_BlockMeshes.size()) return nullptr;
    return m_BlockMeshes[static_cast<std::size_t>(idx)].MeshByColor(color);
}

PuzzleBlock* VRPuzzleView::CreateBlankBlock() {
    GameObject* object = GameObject::Create("VRPuzzleBlock");
    object->setTag("Block");
    object->setLayer(Layers::Block);
    auto* collider = object->AddComponent<BoxCollider>();
    collider->size = vec3(0.95f, 0.65f, 0.25f);
    // Half the depth of 0.25, so the box reaches from the pivot at z = 0 out to 0.25.
    collider->center = vec3(0.0f, 0.0f, 0.125f);

    GameObject* visual = GameObject::Create("RenderObject", object->transform());
    auto* renderer = visual->AddComponent<MeshRenderer>();
    Random& random = Random::shared();
    const int meshIndex = random.Range(0, static_cast<int>(m_BlockMeshes.size()));
    // RED only stands in until SetColor swaps the mesh, using the same shape index. With no shapes
    // loaded the mesh is null.
    renderer->setMesh(GetColorMesh(meshIndex, COLORTYPE::RED));
    const float jitterX = random.Range(-0.05f, 0.05f);
    const float jitterY = random.Range(-0.05f, 0.05f);
    const float jitterZ = random.Range(-0.2f, 0.2f);
    // Only the visual child is shifted, so the ring looks uneven while the colliders stay exactly
    // on their cells.
    visual->transform()->setLocalPosition(visual->transform()->localPosition() +
                                          vec3(jitterX, jitterY, jitterZ));
    renderer->setSharedMaterial(m_BlockMaterial);

    auto* block = object->AddComponent<VRPuzzleBlock>();
    block->setMeshIndex(meshIndex);
    block->SetMeshFilter(renderer);
    block->RegistView(this);
    return block;
}

PuzzleBlock* VRPuzzleView::CreateItemBlock(ITEMTYPE type) {
    const ItemRenderObject* chosen = nullptr;
    // There is no break, so the last entry of a type wins.
    for (const ItemRenderObject& entry : m_ItemRenderObject)
        if (entry.m_ItemType == type) chosen = &entry;
    // A type without an entry borrows a random look, but the block still gets the requested type
    // below.
    if (!chosen && !m_ItemRenderObject.empty())
        chosen = &m_ItemRenderObject[static_cast<std::size_t>(
            Random::shared().Range(0, static_cast<int>(m_ItemRenderObject.size())))];
    const RenderObjectBase fallback;
    GameObject* object =
        (chosen ? static_cast<const RenderObjectBase&>(*chosen) : fallback).MakeRenderObject();

    object->setTag("Block");
    object->setLayer(Layers::Block);
    // Half a unit: a reward waits in its slot at scale 2 just above the ring's top row, and a larger box
    // would stand in front of top-row blocks and take the gaze meant for them.
    object->AddComponent<BoxCollider>()->size = vec3(0.5f);
    auto* block = object->AddComponent<VRPuzzleBlock>();
    block->RegistView(this);
    block->SetItemType(type);
    // Needed for the throw: leaveGame hands an item's work to the board and skips it when there is
    // none.
    block->RegistBoard(mBoard.get());
    return block;
}

void VRPuzzleView::Update() {
    Transform* node = transform();
    // At 10 degrees per second a full turn takes 36 seconds; blocks in cells turn along as
    // children.
    node->setLocalRotation(node->localRotation() *
                           math::angleAxis(CylinderSpeed * Time::deltaTime(), math::kUp));
}

}  // namespace ringshot::classic
