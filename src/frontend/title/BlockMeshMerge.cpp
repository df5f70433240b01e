/*
 * Bakes many placed blocks into one mesh per shading kind and makes one object for each mesh. The
 * first loop sorts the blocks by kind and appends their transformed vertices; the second wraps
 * each mesh that received a block in a renderer.
 */
#include "frontend/title/BlockMeshMerge.h"

#include <array>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {

std::vector<GameObject*> BlockMeshMerge::build(const std::string& name, Transform* parent,
                                               const BlockSkin& skin,
                                               const std::vector<Placement>& placements) {
    // Additive must stay the last kind, since the kind's number is used as the array index.
    constexpr std::size_t kKinds = static_cast<std::size_t>(MaterialKind::Additive) + 1;
    std::array<MeshPtr, kKinds> merged;
    for (const Placement& placement : placements) {
        const MeshPtr& source = skin.mesh(placement.color);
        if (!source) continue;
        MeshPtr& target = merged[static_cast<std::size_t>(skin.kind(placement.color))];
        if (!target) target = std::make_shared<Mesh>(name);
        // The inverse transpose keeps normals square to their faces under uneven scaling. It needs
        // a transform that can be inverted, so no axis may be scaled to zero.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement.transform)));
        // Taken before the vertices are appended, to shift the block's indices: with 24 vertices
        // already merged, its index 5 becomes 29.
        const auto base = static_cast<std::uint32_t>(target->vertices.size());
        for (MeshVertex vertex : source->vertices) {
            vertex.position = vec3(placement.transform * glm::vec4(vertex.position, 1.0f));
            vertex.normal = glm::normalize(normalMatrix * vertex.normal);
            target->vertices.push_back(vertex);
        }
        for (std::uint32_t index : source->indices) target->indices.push_back(base + index);
    }
    std::vector<GameObject*> made;
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        if (!merged[kind]) continue;
        GameObject* object = GameObject::Create(name, parent);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->setMesh(merged[kind]);
        // The colours are baked into the vertices; a white material shows them as designed.
        renderer->setSharedMaterial(std::make_shared<Material>(static_cast<MaterialKind>(kind), name));
        made.push_back(object);
    }
    return made;
}

}  // namespace ringshot
