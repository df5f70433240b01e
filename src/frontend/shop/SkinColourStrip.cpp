/*
 * Builds a row of small blocks from a skin's registry meshes, one plain object per block colour.
 * Each mesh is scaled by its own extent, so skins modelled at different sizes come out equally
 * large. Materials are made on first use and shared within the one strip.
 */
#include "frontend/shop/SkinColourStrip.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "content/skins/BlockSkin.h"
#include "content/skins/BlockSkinRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {

GameObject* SkinColourStrip::create(Transform* parent, std::string_view skinName, const vec3& localPosition,
                                    float size, float pitch) {
    const BlockSkin* skin = BlockSkinRegistry::standard().find(skinName);
    // Checked before anything is created, so an unknown name leaves no empty strip under the
    // parent.
    if (!skin) return nullptr;
    constexpr std::array<BlockColor, 6> kColors = {BlockColor::RED,    BlockColor::GREEN, BlockColor::BLUE,
                                                   BlockColor::YELLOW, BlockColor::WHITE, BlockColor::BLACK};
    GameObject* strip = GameObject::Create("ColourStrip", parent);
    // One material per shading kind: the blocks of a strip draw as few batches.
    std::array<MaterialPtr, static_cast<std::size_t>(MaterialKind::Additive) + 1> materials;
    strip->transform()->setLocalPosition(localPosition);
    for (std::size_t i = 0; i < kColors.size(); ++i) {
        const MeshPtr& mesh = skin->mesh(kColors[i]);
        // A colour without a mesh leaves a gap, as positions follow the index and the others do
        // not close up.
        if (!mesh) continue;
        const vec3 extent = mesh->boundsMax() - mesh->boundsMin();
        // The floor of 1e-4 keeps the scale below from dividing by zero when a mesh has no extent.
        const float largest = std::max({extent.x, extent.y, extent.z, 1e-4f});
        GameObject* block =
            GameObject::Create(kBlockColorNames[static_cast<std::size_t>(kColors[i])], strip->transform());
        // 2.5 is the middle of the indices 0 to 5: a pitch of 0.067 puts the first block at
        // -0.1675 and the last at 0.1675.
        block->transform()->setLocalPosition(vec3((static_cast<float>(i) - 2.5f) * pitch, 0.0f, 0.0f));
        block->transform()->setLocalScale(vec3(size / largest));
        auto* renderer = block->AddComponent<MeshRenderer>();
        renderer->setMesh(mesh);
        // The colour is baked into the mesh; a white material shows it as designed.
        const MaterialKind kind = skin->kind(kColors[i]);
        // A reference into the array, so a material made here is found again by later blocks of
        // the same kind.
        MaterialPtr& material = materials[static_cast<std::size_t>(kind)];
        if (!material) material = std::make_shared<Material>(kind, skin->name + "/strip");
        renderer->setSharedMaterial(material);
    }
    return strip;
}

}  // namespace ringshot
