#pragma once

#include <array>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/MaterialKind.h"
#include "platform/render/Mesh.h"

namespace ringshot {

// The seven block looks of a skin, in the order of the main mode's colour type without its NONE
// (that colour type's value is this index + 1).
enum class BlockColor { RED, GREEN, BLUE, YELLOW, BLACK, WHITE, COIN };
inline constexpr int kBlockColorCount = 7;
inline constexpr std::array<const char*, kBlockColorCount> kBlockColorNames = {
    "RED", "GREEN", "BLUE", "YELLOW", "BLACK", "WHITE", "COIN"};

enum class PaletteKind;

// How every skin is drawn: in which colour set, and whether each colour carries its symbol.
struct BlockLook {
    PaletteKind palette{};
    bool symbols = false;

    friend bool operator==(const BlockLook&, const BlockLook&) = default;
};

// One block skin: a mesh per colour (the colour is baked into the vertices, so a white material tint
// shows it as designed) and the shading kind of each.
struct BlockSkin {
    std::string name;
    std::array<MeshPtr, kBlockColorCount> meshes;
    std::array<MaterialKind, kBlockColorCount> kinds{};
    // Each colour's symbol alone (never for the coin, whose star is its cue), made with the first look
    // other than the standard one; the colour meshes carry it too while the look asks for symbols.
    std::array<MeshPtr, kBlockColorCount> decals;

    const MeshPtr& mesh(BlockColor color) const { return meshes[static_cast<int>(color)]; }
    MaterialKind kind(BlockColor color) const { return kinds[static_cast<int>(color)]; }
};

}  // namespace ringshot
