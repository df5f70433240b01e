/*
 * Turns a skin's material and meshes into a template object that carries a PuzzleRBlock. The
 * overload by name and the default one find the skin in the standard registry and then use the
 * overload that takes a skin.
 */
#include "game/board/BlockSkinTemplate.h"

#include <memory>

#include "content/skins/BlockSkin.h"
#include "content/skins/BlockSkinRegistry.h"
#include "game/board/PuzzleRBlock.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {

PuzzleRBlock* BlockSkinTemplate::Create(const BlockSkin& skin) {
    GameObject* object = GameObject::CreateTemplate(skin.name);
    auto* renderer = object->AddComponent<MeshRenderer>();
    // The colour is baked into the meshes; a white material shows it as designed.
    renderer->setSharedMaterial(std::make_shared<Material>(skin.kind(BlockColor::RED), skin.name));
    // Red is the starting look; the other colours come from the mesh table filled below.
    renderer->setMesh(skin.mesh(BlockColor::RED));
    auto* block = object->AddComponent<PuzzleRBlock>();
    // One MeshRenderer holds both mesh and material here, so both fields point to it.
    block->m_MeshFilter = renderer;
    block->m_MeshRenderer = renderer;
    // Block and skin share the same colour index, so the order must match on both sides.
    for (int c = 0; c < kBlockColorCount; ++c)
        block->m_BlockMeshes[static_cast<std::size_t>(c)] = skin.meshes[static_cast<std::size_t>(c)];
    return block;
}

PuzzleRBlock* BlockSkinTemplate::Create(std::string_view skinName) {
    const BlockSkin* skin = BlockSkinRegistry::standard().find(skinName);
    return skin ? Create(*skin) : nullptr;
}

PuzzleRBlock* BlockSkinTemplate::CreateDefault() {
    return Create(BlockSkinRegistry::standard().defaultSkin());
}

}  // namespace ringshot
