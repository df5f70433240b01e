/*
 * Builds the block skins in code: each recipe pairs a shape function with a material kind, and
 * makeSkin() runs the shape once per block colour to give one mesh each. Coins get the same body
 * in gold plus a raised face on both sides. The constructor does all this work up front, and
 * standard() shares one finished registry, so find() and names() just read what is there.
 */
#include "platform/render/BlockSkinRegistry.h"

#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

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
    // The same parts are built twice, the second time mirrored through z = 0. They start 0.02
    // below frontZ so they sink into the body without a gap; on the cube the star runs from 0.42
    // to 0.50.
    for (float side : {1.0f, -1.0f}) {
        b.setTransform(glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, side)));
        b.setColor(kGoldDeep);
        b.ring(0.0f, 0.30f, frontZ - 0.02f, 0.03f, 24);
        b.setColor(kGoldLight);
        b.ring(0.25f, 0.32f, frontZ - 0.02f, 0.07f, 24);
        std::vector<glm::vec2> star;
        for (int k = 0; k < 10; ++k) {
            // Ten points in steps of 36 degrees, starting straight up: even k gives a tip, odd k a
            // notch. k = 0 is (0, 0.17) and k = 1, at 126 degrees, is about (-0.041, 0.057).
            const float angle = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(k) / 5.0f;
            const float radius = k % 2 == 0 ? 0.17f : 0.07f;
            star.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
        b.prism(star, frontZ - 0.02f, frontZ + 0.06f);
    }
    // The builder still holds the mirror from the second pass; resetting it keeps later geometry
    // from being flipped.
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
        // The half step puts corners at 22.5 degrees, 67.5 degrees and so on, so flat sides rather
        // than corners face up, down, left and right.
        const float a = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / sides;
        table.emplace_back(0.26f * std::cos(a), 0.26f * std::sin(a), tableZ);
        girdle.emplace_back(kHalf * std::cos(a), kHalf * std::sin(a), girdleZ);
    }
    b.setColor(color);
    b.polygon(table, glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::vec3 culet(0.0f, 0.0f, culetZ);
    for (int k = 0; k < sides; ++k) {
        // Wraps around so that the last side, k = 7, joins back to corner 0.
        const int n = (k + 1) % sides;
        const glm::vec3 mid = (girdle[k] + girdle[n]) * 0.5f;
        // The facet's outward direction is chosen, not computed from its corners: it leans about
        // 17 degrees from +Z, towards the edge's middle. The pavilion's direction below points
        // backwards instead.
        const glm::vec3 crownOut = glm::normalize(glm::vec3(mid.x, mid.y, 0.0f) * 0.6f + glm::vec3(0, 0, 0.8f));
        b.polygon({table[k], girdle[k], girdle[n], table[n]}, crownOut);
        const glm::vec3 pavilionOut = glm::normalize(glm::vec3(mid.x, mid.y, 0.0f) + glm::vec3(0, 0, -0.5f));
        b.setColor(color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
        b.polygon({girdle[k], culet, girdle[n]}, pavilionOut);
        // Back to full colour, or the next crown facet would take the pavilion's darker shade.
        b.setColor(color);
    }
}

void pixelShape(MeshBuilder& b, const glm::vec4& color) {
    // A block of 3 x 3 x 3 voxels with the corners knocked out and a checker of two shades.
    const float cell = 2.0f * kHalf / 3.0f;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z) {
                // Counts the axes on which the cell is off centre: 3 is a corner, 2 an edge, 1 the
                // middle of a face, 0 the hidden centre. Skipping 8 corners and the centre leaves
                // 18 of 27 boxes.
                const int outside = (x != 0) + (y != 0) + (z != 0);
                if (outside == 3 || outside == 0) continue;
                // Edge cells sum to -2, 0 or 2 and keep the full colour; face middles sum to -1 or
                // 1 and get the darker shade. Comparing with 0 also works for negative sums, where
                // % 2 gives -1.
                const float shade = (x + y + z) % 2 == 0 ? 1.0f : 0.82f;
                b.setColor(glm::vec4(glm::vec3(color) * shade, color.w));
                b.box(glm::vec3(x, y, z) * cell, glm::vec3(cell * 0.5f));
            }
}

void glassShape(MeshBuilder& b, const glm::vec4& color) {
    // The colour's own alpha is replaced, so the body is equally translucent whatever is passed
    // in.
    b.setColor(glm::vec4(glm::vec3(color), 0.55f));
    b.roundedBox(kHalf, 0.1f, 2, true);
}

void hexShape(MeshBuilder& b, const glm::vec4& color) {
    std::vector<glm::vec2> outline;
    for (int k = 0; k < 6; ++k) {
        // The first corner lies on +X, which gives points at left and right and flat edges at top
        // and bottom, about 0.41 from the centre.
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
    // The front at 0.2 must agree with the frontZ in this shape's recipe, or the coin face would
    // float or sink; the hexagon's 0.3 and the gem's tableZ are tied in the same way.
    b.prism(outline, -0.2f, 0.2f);
}

struct SkinRecipe {
    const char* name;
    ShapeFn shape;
    float frontZ;  // where the coin face sits
    MaterialKind kind;
};

BlockSkin makeSkin(const SkinRecipe& recipe) {
    BlockSkin skin;
    skin.name = recipe.name;
    // c serves as enum value and as index into kinds, meshes and kBlockColorNames, so all of them
    // must follow the order of BlockColor.
    for (int c = 0; c < kBlockColorCount; ++c) {
        const auto color = static_cast<BlockColor>(c);
        MeshBuilder builder;
        if (color == BlockColor::COIN) {
            recipe.shape(builder, recipe.kind == MaterialKind::Glass ? glm::vec4(glm::vec3(kGold), 1.0f) : kGold);
            coinFaces(builder, recipe.frontZ);
            // Coins are Metal in every skin, whatever kind the recipe gives the other colours.
            skin.kinds[c] = MaterialKind::Metal;
        } else {
            recipe.shape(builder, BlockSkinRegistry::baseColor(color));
            skin.kinds[c] = recipe.kind;
        }
        skin.meshes[c] = builder.build(std::string(recipe.name) + "/" + kBlockColorNames[c]);
    }
    return skin;
}

}  // namespace

glm::vec4 BlockSkinRegistry::baseColor(BlockColor color) {
    switch (color) {
        case BlockColor::RED: return {0.92f, 0.13f, 0.12f, 1.0f};
        case BlockColor::GREEN: return {0.16f, 0.78f, 0.22f, 1.0f};
        case BlockColor::BLUE: return {0.14f, 0.34f, 0.96f, 1.0f};
        case BlockColor::YELLOW: return {1.0f, 0.86f, 0.08f, 1.0f};
        case BlockColor::BLACK: return {0.07f, 0.07f, 0.09f, 1.0f};
        case BlockColor::WHITE: return {0.96f, 0.96f, 0.96f, 1.0f};
        case BlockColor::COIN: return kGold;
    }
    // A value not listed above comes out plain white.
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

BlockSkinRegistry::BlockSkinRegistry() {
    // The sphere's frontZ is below its radius of 0.44 because the coin face is flat while the
    // surface curves away: at 0.25 from the axis, where the rim begins, the surface is at about
    // 0.362.
    const SkinRecipe recipes[] = {
        {"Cube", cubeShape, kHalf, MaterialKind::Lit},        {"Round", roundShape, kHalf, MaterialKind::Lit},
        {"Gem", gemShape, 0.22f, MaterialKind::Metal},         {"Sphere", sphereShape, 0.36f, MaterialKind::Lit},
        {"Pixel", pixelShape, kHalf, MaterialKind::Lit}, {"Glass", glassShape, kHalf, MaterialKind::Glass},
        {"Hex", hexShape, 0.3f, MaterialKind::Lit},            {"Star", starShape, 0.2f, MaterialKind::Lit},
    };
    for (const SkinRecipe& recipe : recipes) skins_.push_back(makeSkin(recipe));
}

const BlockSkinRegistry& BlockSkinRegistry::standard() {
    // Built on the first call, and C++ makes that safe when threads race for it. Later calls
    // return the same object, so pointers found in it stay usable between calls.
    static const BlockSkinRegistry registry;
    return registry;
}

// The match is exact, including case; an unknown name gives nullptr, which the caller must check.
// The pointer refers into this registry and must not outlive it.
const BlockSkin* BlockSkinRegistry::find(std::string_view name) const {
    for (const BlockSkin& skin : skins_)
        if (skin.name == name) return &skin;
    return nullptr;
}

// Copies the names in the order of the recipe table.
std::vector<std::string> BlockSkinRegistry::names() const {
    std::vector<std::string> out;
    for (const BlockSkin& skin : skins_) out.push_back(skin.name);
    return out;
}

}  // namespace ringshot
