/*
 * Builds the flat rounded shapes behind menu content as triangle meshes with shading in the vertex
 * colours. Both shapes start from outline(), which returns the same number of points for any size
 * and radius. Rings of different sizes therefore match point by point, and the builder can join
 * them into bands. Vertices are gathered first and referred to by index, and build() hands the
 * finished arrays to the mesh.
 */
#include "menu/PanelMesh.h"

#include <algorithm>
#include <cmath>

namespace ringshot {

namespace {

const vec3 kFront{0.0f, 0.0f, -1.0f};

// Collects vertices and triangles; each triangle is ordered so that its front faces `outward`.
struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Returns the new vertex's index. Vertices are only appended, so an index stays valid until
    // build().
    std::uint32_t vertex(const vec3& position, const vec3& normal, const Color& color) {
        vertices.push_back({position, normal, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const vec3& outward) {
        const vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        // The cross product gives the side the triangle faces; if that is against `outward`,
        // swapping two corners turns it round. For the corners (0,0), (1,0), (0,1) it points to
        // +Z, so with the front at -Z the last two are exchanged.
        if (math::dot(math::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Quads between two rings of the same length (closed loops).
    void strip(const std::vector<std::uint32_t>& inner, const std::vector<std::uint32_t>& outer,
               const vec3& outward) {
        // The count comes from `inner` and also indexes `outer`, which is why both rings need the
        // same length. The index wraps at the end to close the loop.
        const std::size_t n = inner.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            triangle(inner[i], outer[i], outer[j], outward);
            triangle(inner[i], outer[j], inner[j], outward);
        }
    }
    // Moves the arrays out, so a builder serves for one mesh only.
    MeshPtr build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->vertices = std::move(vertices);
        mesh->indices = std::move(indices);
        return mesh;
    }
};

// The face's shade: a touch lighter at the top, as if lit from above.
float faceShade(float y, float halfHeight) {
    // Runs from 0.8 at the bottom edge through 0.9 in the middle to 1.0 at the top. The lower
    // limit on the height avoids a division by zero.
    return 0.9f + 0.1f * (y / std::max(halfHeight, 1e-4f));
}

}  // namespace

std::vector<vec2> PanelMesh::outline(const vec2& halfSize, float radius, int perCorner) {
    // A radius beyond the shorter half side would make the corners overlap. At the limit the short
    // sides become half circles, and a square becomes a full circle.
    const float r = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
    const vec2 centres[4] = {{halfSize.x - r, halfSize.y - r},
                             {halfSize.x - r, -halfSize.y + r},
                             {-halfSize.x + r, -halfSize.y + r},
                             {-halfSize.x + r, halfSize.y - r}};
    std::vector<vec2> points;
    // The default of 6 steps gives 28 points. The count holds even at radius 0, where the points
    // of a corner coincide, so such a ring can still be joined to a rounded one.
    points.reserve(static_cast<std::size_t>(4 * (perCorner + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        // Clockwise from the top right: each corner sweeps a quarter turn downwards in angle.
        const float start = math::kPi * 0.5f - static_cast<float>(corner) * math::kPi * 0.5f;
        // Both ends of the quarter turn are included, in steps of 15 degrees by default. The
        // straight sides need no points of their own: they run from the last point of one corner
        // to the first of the next. `perCorner` must be at least 1, as the angle is divided by it.
        for (int k = 0; k <= perCorner; ++k) {
            const float angle =
                start - math::kPi * 0.5f * static_cast<float>(k) / static_cast<float>(perCorner);
            points.push_back(centres[corner] + vec2(std::cos(angle), std::sin(angle)) * r);
        }
    }
    return points;
}

MeshPtr PanelMesh::plate(const vec2& halfSize, float radius, float border, float depth) {
    Builder b;
    const std::vector<vec2> outer = outline(halfSize, radius);
    // The lower limit keeps the inner rectangle from turning inside out when the border is wider
    // than the plate's half size. Taking the border off the radius as well keeps the corner
    // centres in place, so the border has an even width round the bends: a panel's 0.07 and 0.014
    // give an inner radius of 0.056.
    const vec2 innerHalf = glm::max(halfSize - vec2(border), vec2(1e-3f));
    const std::vector<vec2> inner = outline(innerHalf, std::max(radius - border, 0.0f));

    // The face: a fan from the centre to the inner outline.
    const std::uint32_t centre = b.vertex(vec3(0.0f), kFront, Color(vec3(faceShade(0.0f, halfSize.y)), 1.0f));
    // The face and the border each get their own vertices along the inner outline. The positions
    // are equal but the shades differ, and shared vertices would blend the border into the whole
    // face.
    std::vector<std::uint32_t> faceRing, borderInner, borderOuter;
    for (const vec2& p : inner)
        faceRing.push_back(b.vertex(vec3(p, 0.0f), kFront, Color(vec3(faceShade(p.y, halfSize.y)), 1.0f)));
    for (std::size_t i = 0; i < faceRing.size(); ++i)
        b.triangle(centre, faceRing[i], faceRing[(i + 1) % faceRing.size()], kFront);

    // The border: lighter than the face, brightest along the top edge, and softened towards the face.
    for (const vec2& p : inner) {
        // `top` goes from 0 at the plate's bottom edge to 1 at its top edge, which needs a half
        // height above zero. The inner side of the border is shaded from about 1.15 to 1.5.
        const float top = 0.5f + 0.5f * p.y / halfSize.y;
        borderInner.push_back(b.vertex(vec3(p, 0.0f), kFront, Color(vec3(1.15f + 0.35f * top), 1.0f)));
    }
    for (const vec2& p : outer) {
        // The outer side runs from 1.6 at the bottom to 2.4 at the top. Shades above 1 are
        // intended: they make the border brighter than the fill colour.
        const float top = 0.5f + 0.5f * p.y / halfSize.y;
        borderOuter.push_back(b.vertex(vec3(p, 0.0f), kFront, Color(vec3(1.6f + 0.8f * top), 1.0f)));
    }
    b.strip(borderInner, borderOuter, kFront);

    // The sides, darker, facing outwards.
    std::vector<std::uint32_t> near, far;
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const vec2 tangent = outer[(i + 1) % n] - outer[(i + n - 1) % n];
        const vec3 normal = math::normalize(vec3(tangent.y, -tangent.x, 0.0f));
        near.push_back(b.vertex(vec3(outer[i], 0.0f), normal, Color(vec3(0.55f), 1.0f)));
        far.push_back(b.vertex(vec3(outer[i], depth), normal, Color(vec3(0.4f), 1.0f)));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const vec3 outward = b.vertices[near[i]].normal + b.vertices[near[j]].normal;
        b.triangle(near[i], far[i], far[j], outward);
        b.triangle(near[i], far[j], near[j], outward);
    }
    return b.build("PanelPlate");
}

MeshPtr PanelMesh::halo(const vec2& halfSize, float radius, float spread, const Color& core) {
    Builder b;
    const Color solid = core;
    // Keeps the core's colour and drops only its alpha, so the blend across the band changes in
    // opacity and not in hue.
    const Color clear(vec3(core), 0.0f);
    // Fully dark only well inside the edge, so the falloff starts under the plate's rim.
    const vec2 coreHalf = glm::max(halfSize - vec2(spread * 0.5f), vec2(1e-3f));
    // With a spread of 0.07 the full strength ends 0.035 inside the plate's edge and reaches zero
    // 0.07 outside it. A third of the fade is thus over at a straight edge, where a core alpha of
    // 0.45 has come down to 0.3.
    const std::uint32_t centre = b.vertex(vec3(0.0f), kFront, solid);
    std::vector<std::uint32_t> inner, outer;
    // The radius shrinks and grows along with the rectangle, so both rings share their corner
    // centres and the band stays equally wide. For a panel the radii are 0.035 and 0.14.
    for (const vec2& p : outline(coreHalf, std::max(radius - spread * 0.5f, 0.0f)))
        inner.push_back(b.vertex(vec3(p, 0.0f), kFront, solid));
    for (const vec2& p : outline(halfSize + vec2(spread), radius + spread))
        outer.push_back(b.vertex(vec3(p, 0.0f), kFront, clear));
    for (std::size_t i = 0; i < inner.size(); ++i)
        b.triangle(centre, inner[i], inner[(i + 1) % inner.size()], kFront);
    b.strip(inner, outer, kFront);
    return b.build("PanelHalo");
}

}  // namespace ringshot
