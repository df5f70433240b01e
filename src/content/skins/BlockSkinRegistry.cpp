#include "content/skins/BlockSkinRegistry.h"

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/skins/BlockPalette.h"
#include "platform/engine/World.h"
#include "platform/render/MeshBuilder.h"

namespace ringshot {

using render::MeshBuilder;

namespace {

// Blocks fill a cell of about 0.95 units with a small gap; the face the player sees is +Z.
constexpr float kHalf = 0.44f;

const glm::vec4 kGold{1.0f, 0.74f, 0.18f, 1.0f};
const glm::vec4 kGoldLight{1.0f, 0.88f, 0.45f, 1.0f};
const glm::vec4 kGoldDeep{0.78f, 0.52f, 0.08f, 1.0f};

using ShapeFn = std::function<void(MeshBuilder&, const glm::vec4&)>;

// The coin's face: a raised rim and a raised star in the middle of a slightly sunken disc, on the
// front and the back, so the block reads as a coin from either side.
void coinFaces(MeshBuilder& b, float frontZ) {
    for (float side : {1.0f, -1.0f}) {
        b.setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, side)));
        b.setColor(kGoldDeep);
        b.ring(0.0f, 0.30f, frontZ - 0.02f, 0.03f, 24);
        b.setColor(kGoldLight);
        b.ring(0.25f, 0.32f, frontZ - 0.02f, 0.07f, 24);
        std::vector<glm::vec2> star;
        for (int k = 0; k < 10; ++k) {
            const float angle = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(k) / 5.0f;
            const float radius = k % 2 == 0 ? 0.17f : 0.07f;
            star.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
        b.prism(star, frontZ - 0.02f, frontZ + 0.06f);
    }
    b.setTransform(glm::mat4(1.0f));
}

void cubeShape(MeshBuilder& b, const glm::vec4& color) {
    b.setColor(color);
    b.roundedBox(kHalf, 0.07f, 1, false);
}

void roundShape(MeshBuilder& b, const glm::vec4& color) {
    b.setColor(color);
    b.roundedBox(kHalf, 0.2f, 3, true);
}

void sphereShape(MeshBuilder& b, const glm::vec4& color) {
    b.setColor(color);
    b.sphere(glm::vec3(0.0f), kHalf, 14, 20);
}

void gemShape(MeshBuilder& b, const glm::vec4& color) {
    // A brilliant seen from the front: a flat table on +Z, a crown of facets, a pointed pavilion behind.
    const int sides = 8;
    const float tableZ = 0.22f, girdleZ = 0.05f, culetZ = -0.42f;
    std::vector<glm::vec3> table, girdle;
    for (int k = 0; k < sides; ++k) {
        const float a = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / sides;
        table.emplace_back(0.26f * std::cos(a), 0.26f * std::sin(a), tableZ);
        girdle.emplace_back(kHalf * std::cos(a), kHalf * std::sin(a), girdleZ);
    }
    b.setColor(color);
    b.polygon(table, glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::vec3 culet(0.0f, 0.0f, culetZ);
    for (int k = 0; k < sides; ++k) {
        const int n = (k + 1) % sides;
        const glm::vec3 mid = (girdle[k] + girdle[n]) * 0.5f;
        const glm::vec3 crownOut =
            glm::normalize(glm::vec3(mid.x, mid.y, 0.0f) * 0.6f + glm::vec3(0, 0, 0.8f));
        b.polygon({table[k], girdle[k], girdle[n], table[n]}, crownOut);
        const glm::vec3 pavilionOut = glm::normalize(glm::vec3(mid.x, mid.y, 0.0f) + glm::vec3(0, 0, -0.5f));
        b.setColor(color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
        b.polygon({girdle[k], culet, girdle[n]}, pavilionOut);
        b.setColor(color);
    }
}

void pixelShape(MeshBuilder& b, const glm::vec4& color) {
    // A block of 3 x 3 x 3 voxels with the corners knocked out and a checker of two shades.
    const float cell = 2.0f * kHalf / 3.0f;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z) {
                const int outside = (x != 0) + (y != 0) + (z != 0);
                if (outside == 3 || outside == 0) continue;
                const float shade = (x + y + z) % 2 == 0 ? 1.0f : 0.82f;
                b.setColor(glm::vec4(glm::vec3(color) * shade, color.w));
                b.box(glm::vec3(x, y, z) * cell, glm::vec3(cell * 0.5f));
            }
}

void glassShape(MeshBuilder& b, const glm::vec4& color) {
    b.setColor(glm::vec4(glm::vec3(color), 0.55f));
    b.roundedBox(kHalf, 0.1f, 2, true);
}

void hexShape(MeshBuilder& b, const glm::vec4& color) {
    std::vector<glm::vec2> outline;
    for (int k = 0; k < 6; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 6.0f;
        outline.emplace_back(0.47f * std::cos(a), 0.47f * std::sin(a));
    }
    b.setColor(color);
    b.prism(outline, -0.3f, 0.3f);
}

void starShape(MeshBuilder& b, const glm::vec4& color) {
    std::vector<glm::vec2> outline;
    for (int k = 0; k < 10; ++k) {
        const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(k) / 5.0f;
        const float r = k % 2 == 0 ? 0.5f : 0.24f;
        outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    b.setColor(color);
    b.prism(outline, -0.2f, 0.2f);
}

// Half the size of a symbol: it must fit the narrowest front face, the star's inner pentagon.
constexpr float kSymbol = 0.16f;

std::vector<glm::vec2> regular(int corners, float radius, float startAngle) {
    std::vector<glm::vec2> outline;
    for (int k = 0; k < corners; ++k) {
        const float a =
            startAngle + glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(corners);
        outline.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return outline;
}

std::vector<glm::vec2> plus(float l) {
    const float w = l * 0.3f;
    return {{w, w},   {w, l},   {-w, l}, {-w, w}, {-l, w}, {-l, -w},
            {-w, -w}, {-w, -l}, {w, -l}, {w, -w}, {l, -w}, {l, w}};
}

// A colour's own symbol, standing out of the front face (+Z) from just below `frontZ`, so that the colour
// never has to be told by its hue alone: disc, triangle, cross, plus, ring and two bars. Each reads the
// same mirrored, and blocks stay upright, so the triangle always points up. The coin has its star.
void symbol(MeshBuilder& b, BlockColor color, float frontZ) {
    const float z0 = frontZ - 0.06f, z1 = frontZ + 0.025f;
    switch (color) {
        case BlockColor::RED:
            b.prism(regular(20, kSymbol * 0.85f, 0.0f), z0, z1);
            break;
        case BlockColor::GREEN:
            b.prism(regular(3, kSymbol * 1.15f, glm::half_pi<float>()), z0, z1);
            break;
        case BlockColor::BLUE:
            b.setTransform(
                glm::rotate(glm::mat4(1.0f), glm::quarter_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f)));
            b.prism(plus(kSymbol * 1.15f), z0, z1);
            b.setTransform(glm::mat4(1.0f));
            break;
        case BlockColor::YELLOW:
            b.prism(plus(kSymbol), z0, z1);
            break;
        case BlockColor::BLACK:
            b.ring(kSymbol * 0.65f, kSymbol, z0, z1 - z0, 20);
            break;
        case BlockColor::WHITE:
            for (float y : {kSymbol * 0.5f, -kSymbol * 0.5f})
                b.box(glm::vec3(0.0f, y, 0.5f * (z0 + z1)),
                      glm::vec3(kSymbol, kSymbol * 0.22f, 0.5f * (z1 - z0)));
            break;
        case BlockColor::COIN:
            break;
    }
}

struct SkinRecipe {
    const char* name;
    ShapeFn shape;
    float frontZ;  // where the coin face sits
    MaterialKind kind;
    float symbolZ;  // the front surface under a symbol
};

const std::vector<SkinRecipe>& recipes() {
    static const std::vector<SkinRecipe> all = {
        {"Cube", cubeShape, kHalf, MaterialKind::Lit, kHalf},
        {"Round", roundShape, kHalf, MaterialKind::Lit, kHalf},
        {"Gem", gemShape, 0.22f, MaterialKind::Metal, 0.22f},
        {"Sphere", sphereShape, 0.36f, MaterialKind::Lit, kHalf},
        {"Pixel", pixelShape, kHalf, MaterialKind::Lit, kHalf},
        {"Glass", glassShape, kHalf, MaterialKind::Glass, kHalf},
        {"Hex", hexShape, 0.3f, MaterialKind::Lit, 0.3f},
        {"Star", starShape, 0.2f, MaterialKind::Lit, 0.2f},
    };
    return all;
}

// Glass lets the night sky through, so its colours look darker than they are.
float opacity(const SkinRecipe& recipe) {
    return recipe.kind == MaterialKind::Glass ? 0.3f : 1.0f;
}

MeshBuilder colourMesh(const SkinRecipe& recipe, BlockColor color, const BlockLook& look) {
    MeshBuilder builder;
    if (color == BlockColor::COIN) {
        recipe.shape(builder, recipe.kind == MaterialKind::Glass ? glm::vec4(glm::vec3(kGold), 1.0f) : kGold);
        coinFaces(builder, recipe.frontZ);
        return builder;
    }
    const BlockPalette& palette = BlockPalette::of(look.palette);
    recipe.shape(builder, palette.block(color));
    if (look.symbols) {
        builder.setColor(palette.symbolInk(color, opacity(recipe)));
        symbol(builder, color, recipe.symbolZ);
    }
    return builder;
}

MeshPtr decal(const SkinRecipe& recipe, BlockColor color, const BlockLook& look) {
    if (color == BlockColor::COIN) return nullptr;
    MeshBuilder builder;
    builder.setColor(BlockPalette::of(look.palette).symbolInk(color, opacity(recipe)));
    symbol(builder, color, recipe.symbolZ);
    return builder.build(std::string(recipe.name) + "/" + kBlockColorNames[static_cast<int>(color)] +
                         "/symbol");
}

// Into the mesh objects already shared by templates and blocks, so they all show the new look at once.
void rebuild(const MeshPtr& mesh, const MeshPtr& made) {
    mesh->vertices = made->vertices;
    mesh->indices = made->indices;
    mesh->markChanged();
}

BlockSkin makeSkin(const SkinRecipe& recipe, const BlockLook& look) {
    BlockSkin skin;
    skin.name = recipe.name;
    for (int c = 0; c < kBlockColorCount; ++c) {
        const auto color = static_cast<BlockColor>(c);
        skin.kinds[c] = color == BlockColor::COIN ? MaterialKind::Metal : recipe.kind;
        skin.meshes[c] =
            colourMesh(recipe, color, look).build(std::string(recipe.name) + "/" + kBlockColorNames[c]);
    }
    return skin;
}

}  // namespace

glm::vec4 BlockSkinRegistry::baseColor(BlockColor color) {
    return BlockPalette::of(PaletteKind::Standard).block(color);
}

BlockSkinRegistry::BlockSkinRegistry() {
    for (const SkinRecipe& recipe : recipes()) skins_.push_back(makeSkin(recipe, look_));
}

void BlockSkinRegistry::applyLook(const BlockLook& look) {
    BlockPalette::select(look.palette);
    BlockSkinRegistry& registry = shared();
    if (look == registry.look_) return;
    registry.look_ = look;
    for (std::size_t s = 0; s < registry.skins_.size(); ++s) {
        BlockSkin& skin = registry.skins_[s];
        const SkinRecipe& recipe = recipes()[s];
        for (int c = 0; c < kBlockColorCount; ++c) {
            const auto color = static_cast<BlockColor>(c);
            if (color == BlockColor::COIN) continue;
            rebuild(skin.meshes[c], colourMesh(recipe, color, look).build(skin.meshes[c]->name()));
            if (skin.decals[c])
                rebuild(skin.decals[c], decal(recipe, color, look));
            else
                skin.decals[c] = decal(recipe, color, look);
        }
    }
}

// The skins' meshes take the look of the world's player (palette, symbols), so each world has its own.
BlockSkinRegistry& BlockSkinRegistry::shared() {
    static const char key = 0;
    if (World::hasCurrent())
        return World::current().stateAt<BlockSkinRegistry>(&key, [] { return BlockSkinRegistry(); });
    static BlockSkinRegistry outside;
    return outside;
}

const BlockSkinRegistry& BlockSkinRegistry::standard() {
    return shared();
}

const BlockSkin* BlockSkinRegistry::find(std::string_view name) const {
    for (const BlockSkin& skin : skins_)
        if (skin.name == name) return &skin;
    return nullptr;
}

std::vector<std::string> BlockSkinRegistry::names() const {
    std::vector<std::string> out;
    for (const BlockSkin& skin : skins_) out.push_back(skin.name);
    return out;
}

}  // namespace ringshot
