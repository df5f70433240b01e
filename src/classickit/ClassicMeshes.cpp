/*
 * Builds in code the meshes and materials for blocks, items, the selection marker and the effect
 * disc. The constructor does all of it when standard() is first called, and callers share that one
 * constant object. It runs each shape function on a fresh builder, once per colour, and turns the
 * result into a mesh. Colours are set on the builder as parts are added, which lets the blocks of
 * every colour share one material.
 */
#include "classickit/ClassicMeshes.h"

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace ringshot::classic {

using render::MeshBuilder;
using COLORTYPE = ClassicCellTypes::COLORTYPE;
using ITEMTYPE = ClassicCellTypes::ITEMTYPE;

namespace {

// A block fills its collider: 0.95 wide, 0.65 high, 0.25 deep, standing out of its pivot towards the
// player (+Z) so that the pivot is the cell on the ring.
constexpr float kHalfW = 0.45f;
// Twice the half sizes is 0.9 by 0.6, which leaves 0.025 free on each side of the collider; with
// rows 0.7 apart, neighbours show a gap of 0.1.
constexpr float kHalfH = 0.30f;
constexpr float kDepth = 0.24f;

using Shape = std::function<void(MeshBuilder&, const Color&)>;

// Scales the colour but keeps its alpha, so a darker part is no more transparent than the rest.
Color shade(const Color& c, float k) {
    return Color(c.x * k, c.y * k, c.z * k, c.w);
}

void slabShape(MeshBuilder& b, const Color& color) {
    // A cube with chamfered edges, pressed into a tile.
    const float half = 0.5f;
    // Points are scaled first and then moved: the cube becomes 0.9 by 0.6 by 0.24 and is shifted
    // by 0.12, so its back lies at z = 0. The chamfer is flattened along with it.
    b.setTransform(glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, kDepth * 0.5f)),
                              glm::vec3(kHalfW / half, kHalfH / half, kDepth * 0.5f / half)));
    b.setColor(color);
    b.roundedBox(half, 0.12f, 1, false);
    b.setTransform(glm::mat4(1.0f));
}

// Outline of a bar with half-round ends, counterclockwise: the right cap from -90 to 90 degrees,
// then the left from 90 to 270. The straight sides arise where the caps join, and 8 steps give 18
// points. halfW must not be less than halfH, or the cap centres change sides.
std::vector<glm::vec2> stadium(float halfW, float halfH, int steps) {
    std::vector<glm::vec2> outline;
    const float r = halfH;
    const float cx = halfW - r;
    for (int k = 0; k <= steps; ++k) {
        const float a =
            -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(k) / static_cast<float>(steps);
        outline.emplace_back(cx + r * std::cos(a), r * std::sin(a));
    }
    for (int k = 0; k <= steps; ++k) {
        const float a =
            glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(k) / static_cast<float>(steps);
        outline.emplace_back(-cx + r * std::cos(a), r * std::sin(a));
    }
    return outline;
}

void pillShape(MeshBuilder& b, const Color& color) {
    // A rounded bar with a lighter raised face.
    b.setColor(shade(color, 0.8f));
    b.prism(stadium(kHalfW, kHalfH, 8), 0.0f, kDepth * 0.7f);
    b.setColor(color);
    // Both halves shrink by 0.06, so the cap centres stay at 0.15 and the darker rim is equally
    // wide all round.
    b.prism(stadium(kHalfW - 0.06f, kHalfH - 0.06f, 8), kDepth * 0.7f, kDepth);
}

void gemShape(MeshBuilder& b, const Color& color) {
    // An octagonal cut stone: a wide girdle and a smaller table in front.
    std::vector<glm::vec2> girdle, table;
    for (int k = 0; k < 8; ++k) {
        // The half step puts corners at 22.5 degrees, 67.5 degrees and so on, so flat edges face
        // up, down and sideways.
        const float a = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / 8.0f;
        // The highest corners have a sine of about 0.924; times 1.08 that is nearly 1, so the
        // stone almost reaches the full height.
        girdle.emplace_back(kHalfW * std::cos(a), kHalfH * std::sin(a) * 1.08f);
        table.emplace_back(kHalfW * 0.62f * std::cos(a), kHalfH * 0.62f * std::sin(a) * 1.08f);
    }
    b.setColor(shade(color, 0.75f));
    b.prism(girdle, 0.0f, kDepth * 0.55f);
    b.setColor(color);
    b.prism(table, kDepth * 0.55f, kDepth);
}

void bubbleShape(MeshBuilder& b, const Color& color) {
    // A soft pebble: a flattened sphere.
    b.setTransform(glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, kDepth * 0.5f)),
                              glm::vec3(kHalfW, kHalfH, kDepth * 0.5f)));
    b.setColor(color);
    // A unit sphere, so the scale above gives its half sizes directly and its back touches z = 0.
    b.sphere(glm::vec3(0.0f), 1.0f, 10, 18);
    b.setTransform(glm::mat4(1.0f));
}

const Color kDark(0.12f, 0.12f, 0.14f, 1.0f);
const Color kFuse(1.0f, 0.55f, 0.1f, 1.0f);
const Color kGold(1.0f, 0.78f, 0.2f, 1.0f);

void bomb(MeshBuilder& b, float radius, const Color& band) {
    b.setColor(kDark);
    b.sphere(glm::vec3(0.0f), radius, 12, 18);
    b.setColor(band);
    // Height follows the radius, but the sizes of cap and fuse are fixed, so small and big bombs
    // carry the same fuse.
    b.box(glm::vec3(0.0f, radius * 0.95f, 0.0f), glm::vec3(0.05f, 0.06f, 0.05f));
    b.setColor(kFuse);
    b.box(glm::vec3(0.03f, radius * 0.95f + 0.1f, 0.0f), glm::vec3(0.02f, 0.05f, 0.02f));
}

void paint(MeshBuilder& b, float radius, bool rainbow) {
    // A paint pot: a can and a splash of colour on its face.
    b.setColor(Color(0.85f, 0.85f, 0.9f, 1.0f));
    std::vector<glm::vec2> can;
    for (int k = 0; k < 16; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 16.0f;
        can.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    b.prism(can, -radius * 0.6f, radius * 0.6f);
    const Color splashes[] = {ClassicMeshes::baseColor(COLORTYPE::MAGENTA),
                              ClassicMeshes::baseColor(COLORTYPE::CYAN),
                              ClassicMeshes::baseColor(COLORTYPE::YELLOW)};
    // The plain pot shows magenta alone; the rainbow one adds cyan and yellow.
    const int bands = rainbow ? 3 : 1;
    for (int i = 0; i < bands; ++i) {
        // The discs shrink to 0.85, 0.6 and 0.35 of the radius, which leaves a band of each colour
        // in view.
        const float outer = radius * (0.85f - 0.25f * static_cast<float>(i));
        b.setColor(splashes[i]);
        // Each smaller disc is 0.02 thicker than the one before, so it stands out in front and is
        // not hidden by it.
        b.ring(0.0f, outer, radius * 0.6f, 0.02f * static_cast<float>(i + 1), 16);
    }
}

void clock(MeshBuilder& b, float radius, const Color& frame) {
    b.setColor(Color(0.95f, 0.97f, 1.0f, 1.0f));
    b.ring(0.0f, radius * 0.85f, -0.03f, 0.06f, 24);
    b.setColor(frame);
    // Starts at 0.8 of the radius, inside the face's edge at 0.85, so no gap opens between them.
    b.ring(radius * 0.8f, radius, -0.05f, 0.1f, 24);
    b.setColor(kDark);
    // The hands lie at z = 0.04, just in front of the face, which ends at 0.03.
    b.box(glm::vec3(0.0f, radius * 0.28f, 0.04f), glm::vec3(0.015f, radius * 0.3f, 0.01f));
    b.box(glm::vec3(radius * 0.2f, 0.0f, 0.04f), glm::vec3(radius * 0.22f, 0.015f, 0.01f));
}

}  // namespace

Color ClassicMeshes::baseColor(COLORTYPE color) {
    switch (color) {
        case COLORTYPE::RED:
            return {0.93f, 0.12f, 0.14f, 1.0f};
        case COLORTYPE::MAGENTA:
            return {0.9f, 0.15f, 0.85f, 1.0f};
        case COLORTYPE::YELLOW:
            return {1.0f, 0.9f, 0.05f, 1.0f};
        case COLORTYPE::WHITE:
            return {0.95f, 0.95f, 0.97f, 1.0f};
        case COLORTYPE::CYAN:
            return {0.1f, 0.9f, 0.95f, 1.0f};
        case COLORTYPE::GREEN:
            return {0.15f, 0.82f, 0.2f, 1.0f};
        case COLORTYPE::BLUE:
            return {0.15f, 0.3f, 1.0f, 1.0f};
        case COLORTYPE::BLACK:
            return {0.1f, 0.1f, 0.12f, 1.0f};
        case COLORTYPE::NONE:
            break;
    }
    // A neutral grey for NONE and for values outside the enumeration.
    return {0.5f, 0.5f, 0.5f, 1.0f};
}

const ClassicMeshes& ClassicMeshes::standard() {
    // A local static is initialised once, on the first call, even if several threads arrive
    // together.
    static const ClassicMeshes meshes;
    return meshes;
}

ClassicMeshes::ClassicMeshes() {
    blockMaterial_ = std::make_shared<Material>(MaterialKind::Lit, "ClassicBlock");

    const std::pair<const char*, Shape> shapes[] = {
        {"Slab", slabShape}, {"Pill", pillShape}, {"Gem", gemShape}, {"Bubble", bubbleShape}};
    for (const auto& [name, build] : shapes) {
        BlockMesh entry;
        // Relies on the eight colours having the values 0 to 7; setMesh would drop a mesh whose
        // colour has no member.
        for (int c = 0; c < 8; ++c) {
            const auto color = static_cast<COLORTYPE>(c);
            MeshBuilder builder;
            build(builder, baseColor(color));
            entry.setMesh(color, builder.build(std::string(name) + "_" +
                                               std::string(ClassicCellTypes::ColorName(color))));
        }
        // Shapes and names are appended together, so one index fits both lists.
        shapes_.push_back(std::move(entry));
        shapeNames_.emplace_back(name);
    }

    auto itemMaterial = std::make_shared<Material>(MaterialKind::Lit, "ClassicItem");
    auto metalMaterial = std::make_shared<Material>(MaterialKind::Metal, "ClassicTimeItem");
    // Indexed by the numeric value of ITEMTYPE, so the order here must follow the enumeration, or
    // an item would get another's look.
    const std::function<void(MeshBuilder&)> looks[] = {
        [](MeshBuilder& b) {  // NOTITEM
            b.setColor(Color(0.8f, 0.8f, 0.8f, 1.0f));
            b.roundedBox(0.2f, 0.05f, 1, false);
        },
        [](MeshBuilder& b) {  // TESTITEM
            b.setColor(Color(0.6f, 0.6f, 0.65f, 1.0f));
            b.roundedBox(0.2f, 0.08f, 2, true);
        },
        [](MeshBuilder& b) { bomb(b, 0.2f, kGold); },                                        // SMALLBOMB
        [](MeshBuilder& b) { bomb(b, 0.27f, ClassicMeshes::baseColor(COLORTYPE::RED)); },    // BIGBOMB
        [](MeshBuilder& b) { paint(b, 0.2f, false); },                                       // SMALLPAINT
        [](MeshBuilder& b) { paint(b, 0.26f, true); },                                       // BIGPAINT
        [](MeshBuilder& b) { clock(b, 0.22f, ClassicMeshes::baseColor(COLORTYPE::CYAN)); },  // SMALLTIME
        [](MeshBuilder& b) { clock(b, 0.28f, kGold); },                                      // BIGTIME
    };
    for (int i = 0; i < 8; ++i) {
        const auto type = static_cast<ITEMTYPE>(i);
        MeshBuilder builder;
        looks[i](builder);
        ItemRenderObject item;
        item.m_ItemType = type;
        item.renderMesh = builder.build("Item_" + std::string(ClassicCellTypes::ItemName(type)));
        const bool time = type == ITEMTYPE::SMALLTIME || type == ITEMTYPE::BIGTIME;
        item.renderMaterial = time ? metalMaterial : itemMaterial;
        item.scale = 0.8f;
        items_.push_back(std::move(item));
    }

    // The marker frames the aimed cell; the effect disc lies just behind it.
    {
        MeshBuilder builder;
        builder.setColor(Color(1.0f, 1.0f, 1.0f, 0.9f));
        // The bars are centred at 0.51 and 0.36, outside the block's 0.45 and 0.30, and lie at z =
        // 0.27, in front of its face at 0.24.
        const float w = kHalfW + 0.06f, h = kHalfH + 0.06f, t = 0.035f;
        // The extra t carries the top and bottom bars over the ends of the side bars, which closes
        // the corners.
        builder.box(glm::vec3(0.0f, h, 0.27f), glm::vec3(w + t, t, 0.01f));
        builder.box(glm::vec3(0.0f, -h, 0.27f), glm::vec3(w + t, t, 0.01f));
        builder.box(glm::vec3(w, 0.0f, 0.27f), glm::vec3(t, h, 0.01f));
        builder.box(glm::vec3(-w, 0.0f, 0.27f), glm::vec3(t, h, 0.01f));
        marker_ = builder.build("ClassicSelectMarker");
    }
    {
        MeshBuilder builder;
        builder.setColor(Color(1.0f, 0.92f, 0.3f, 0.35f));
        // An inner radius of 0 makes the ring a full disc, one unit across.
        builder.ring(0.0f, 0.5f, 0.0f, 0.005f, 32);
        area_ = builder.build("ClassicEffectArea");
    }
}

}  // namespace ringshot::classic
