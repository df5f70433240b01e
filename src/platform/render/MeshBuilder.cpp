/*
 * Builds triangle meshes out of simple solids. The shape methods compute corners and outward
 * directions in local space and pass them to polygon() for flat faces or smoothTriangle() for
 * curved ones. Those two apply the current transform, fix the winding so that fronts face outward,
 * and append to shared vertex and index lists using the current colour. Transform and colour
 * therefore have to be set before the shape they are meant for. build() finally welds equal
 * vertices and returns the result as a new mesh.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

namespace ringshot::render {

MeshBuilder& MeshBuilder::setTransform(const glm::mat4& transform) {
    transform_ = transform;
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling: with x
    // scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised. The transform
    // must be invertible. Taking the 3x3 part leaves translation out, which must not affect
    // directions.
    normalTransform_ = glm::transpose(glm::inverse(glm::mat3(transform)));
    return *this;
}

// Takes positions and normals already in the mesh's space (after the builder's transform).
std::uint32_t MeshBuilder::add(const glm::vec3& position, const glm::vec3& normal) {
    MeshVertex vertex;
    vertex.position = position;
    // Normalising a vector of zero length would give NaN, so a normal that is nearly zero is
    // replaced by -Z, the default of MeshVertex.
    vertex.normal = glm::length(normal) > 1e-8f ? glm::normalize(normal) : glm::vec3(0.0f, 0.0f, -1.0f);
    vertex.color = color_;
    vertices_.push_back(vertex);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::polygon(std::initializer_list<glm::vec3> corners, const glm::vec3& outward) {
    polygon(std::vector<glm::vec3>(corners), outward);
}

void MeshBuilder::polygon(const std::vector<glm::vec3>& corners, const glm::vec3& outward) {
    if (corners.size() < 3) return;
    // Orientation is decided after the transform, so mirroring transforms keep faces pointing out.
    std::vector<glm::vec3> placed;
    placed.reserve(corners.size());
    for (const glm::vec3& corner : corners) placed.push_back(glm::vec3(transform_ * glm::vec4(corner, 1.0f)));
    const glm::vec3 normal = glm::normalize(normalTransform_ * outward);
    // The first three corners decide the orientation, so they must not lie on one line. A cross
    // product along the normal means the order given already shows its front outward; against it,
    // each triangle's last two indices are swapped.
    const glm::vec3 spin = glm::cross(placed[1] - placed[0], placed[2] - placed[0]);
    const bool reverse = glm::dot(spin, normal) < 0.0f;
    std::vector<std::uint32_t> ids;
    ids.reserve(placed.size());
    for (const glm::vec3& corner : placed) ids.push_back(add(corner, normal));
    // The fan starts at corner 0, so the polygon should be convex. Four corners give (0, 1, 2) and
    // (0, 2, 3), or (0, 2, 1) and (0, 3, 2) when reversed.
    for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
        indices_.push_back(ids[0]);
        indices_.push_back(reverse ? ids[i + 1] : ids[i]);
        indices_.push_back(reverse ? ids[i] : ids[i + 1]);
    }
}

void MeshBuilder::smoothTriangle(const glm::vec3 rawPositions[3], const glm::vec3 rawNormals[3]) {
    glm::vec3 positions[3], normals[3];
    for (int k = 0; k < 3; ++k) {
        positions[k] = glm::vec3(transform_ * glm::vec4(rawPositions[k], 1.0f));
        normals[k] = normalTransform_ * rawNormals[k];
    }
    const glm::vec3 spin = glm::cross(positions[1] - positions[0], positions[2] - positions[0]);
    // There is no single outward direction here, so the sum of the three vertex normals stands for
    // the side that must face out.
    const bool reverse = glm::dot(spin, normals[0] + normals[1] + normals[2]) < 0.0f;
    const std::uint32_t a = add(positions[0], normals[0]);
    const std::uint32_t b = add(positions[1], normals[1]);
    const std::uint32_t c = add(positions[2], normals[2]);
    indices_.insert(indices_.end(), {a, reverse ? c : b, reverse ? b : c});
}

void MeshBuilder::box(const glm::vec3& c, const glm::vec3& h) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            // u and v are the two axes that span the face: for axis 1 (y) they are 2 (z) and 0
            // (x). The corners run in the same order on both sides of the box, and polygon() turns
            // the winding where needed.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 corner[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corner[k] = c;
                corner[k][axis] += side * h[axis];
                corner[k][u] += su[k] * h[u];
                corner[k][v] += sv[k] * h[v];
            }
            polygon({corner[0], corner[1], corner[2], corner[3]}, n);
        }
    }
}

void MeshBuilder::roundedBox(float half, float radius, int bands, bool smooth) {
    bands = std::max(1, bands);
    radius = std::clamp(radius, 0.0f, half);
    const float core = half - radius;
    std::vector<float> coords;
    // Grid lines crowd into the rounded margins and leave the flat middle as one wide cell. With
    // half 1, radius 0.25 and 2 bands they are -1, -0.875, -0.75, 0.75, 0.875 and 1.
    for (int k = 0; k <= bands; ++k) coords.push_back(-half + radius * static_cast<float>(k) / bands);
    for (int k = 0; k <= bands; ++k) coords.push_back(core + radius * static_cast<float>(k) / bands);
    // When the radius equals half, both runs meet at 0, and the repeated line would make cells of
    // no width.
    coords.erase(std::unique(coords.begin(), coords.end()), coords.end());

    // A point on the cube's surface, pulled onto the rounded shell around the inner core box.
    auto shell = [&](glm::vec3 p, glm::vec3* normal) {
        // With half 1 and radius 0.25, the face centre (1, 0, 0) clamps to (0.75, 0, 0) and comes
        // back unchanged, while the cube corner (1, 1, 1) clamps to 0.75 on each axis and is
        // pulled in to about 0.894.
        const glm::vec3 q = glm::clamp(p, glm::vec3(-core), glm::vec3(core));
        const glm::vec3 d = p - q;
        *normal = glm::normalize(d);
        return q + *normal * radius;
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (std::size_t i = 0; i + 1 < coords.size(); ++i) {
                for (std::size_t j = 0; j + 1 < coords.size(); ++j) {
                    glm::vec3 p[4], n[4];
                    const float cu[4] = {coords[i], coords[i + 1], coords[i + 1], coords[i]};
                    const float cv[4] = {coords[j], coords[j], coords[j + 1], coords[j + 1]};
                    for (int k = 0; k < 4; ++k) {
                        glm::vec3 s(0.0f);
                        s[axis] = side * half;
                        s[u] = cu[k];
                        s[v] = cv[k];
                        p[k] = shell(s, &n[k]);
                    }
                    // Smooth patches keep a separate normal at each corner, so shading runs on
                    // across cells. Otherwise both halves of a cell share one averaged normal and
                    // the cell shades as a flat facet.
                    if (smooth) {
                        const glm::vec3 t0[3] = {p[0], p[1], p[2]}, m0[3] = {n[0], n[1], n[2]};
                        const glm::vec3 t1[3] = {p[0], p[2], p[3]}, m1[3] = {n[0], n[2], n[3]};
                        smoothTriangle(t0, m0);
                        smoothTriangle(t1, m1);
                    } else {
                        const glm::vec3 outward = glm::normalize(n[0] + n[1] + n[2] + n[3]);
                        // Corner patches collapse to triangles: their degenerate halves are left out.
                        const glm::vec3 a[3] = {p[0], p[1], p[2]}, b[3] = {p[0], p[2], p[3]};
                        if (glm::length(glm::cross(a[1] - a[0], a[2] - a[0])) > 1e-9f)
                            polygon({a[0], a[1], a[2]}, outward);
                        if (glm::length(glm::cross(b[1] - b[0], b[2] - b[0])) > 1e-9f)
                            polygon({b[0], b[1], b[2]}, outward);
                    }
                }
            }
        }
    }
}

void MeshBuilder::sphere(const glm::vec3& center, float radius, int rings, int segments) {
    auto point = [&](int ring, int segment, glm::vec3* normal) {
        // Ring 0 is the pole at +Y and the last ring the pole at -Y; segments run around the Y
        // axis.
        const float theta = glm::pi<float>() * static_cast<float>(ring) / rings;
        const float phi = glm::two_pi<float>() * static_cast<float>(segment) / segments;
        *normal = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        return center + *normal * radius;
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            glm::vec3 n[4];
            const glm::vec3 p[4] = {point(r, s, &n[0]), point(r, s + 1, &n[1]), point(r + 1, s + 1, &n[2]),
                                    point(r + 1, s, &n[3])};
            const glm::vec3 t0[3] = {p[0], p[1], p[2]}, m0[3] = {n[0], n[1], n[2]};
            const glm::vec3 t1[3] = {p[0], p[2], p[3]}, m1[3] = {n[0], n[2], n[3]};
            // At a pole two corners of the quad coincide, so the half that would have no area is
            // skipped at either end. With 2 rings and 4 segments this leaves 8 triangles, an
            // octahedron.
            if (r > 0) smoothTriangle(t0, m0);
            if (r < rings - 1) smoothTriangle(t1, m1);
        }
    }
}

void MeshBuilder::prism(const std::vector<glm::vec2>& outline, float z0, float z1) {
    const std::size_t count = outline.size();
    if (count < 3) return;
    // Caps as fans around the centre, so star-shaped outlines work too.
    for (float z : {z0, z1}) {
        // The cap at the larger z faces +Z and the other -Z, so z0 and z1 may come in either
        // order.
        const glm::vec3 outward(0.0f, 0.0f, z == z1 ? (z1 > z0 ? 1.0f : -1.0f) : (z1 > z0 ? -1.0f : 1.0f));
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec2 a = outline[i], b = outline[(i + 1) % count];
            polygon({glm::vec3(0.0f, 0.0f, z), glm::vec3(a, z), glm::vec3(b, z)}, outward);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % count];
        const glm::vec2 edge = b - a;
        // This is the edge turned by a right angle, flipped if it points towards the origin, so
        // the outline may run either way but must surround the origin. The edge from (1, -1) to
        // (1, 1) gives (2, 0), which agrees with its midpoint (1, 0) and is kept. Its length does
        // not matter, as polygon() normalises it.
        glm::vec3 outward(edge.y, -edge.x, 0.0f);
        if (glm::dot(glm::vec2(outward), (a + b) * 0.5f) < 0.0f) outward = -outward;
        polygon({glm::vec3(a, z0), glm::vec3(b, z0), glm::vec3(b, z1), glm::vec3(a, z1)}, outward);
    }
}

void MeshBuilder::ring(float inner, float outer, float base, float height, int segments) {
    const float top = base + height;
    // A negative height puts the closed face below the base, facing -Z. No face is made at the
    // base itself, so the shape stays open there.
    const glm::vec3 up(0.0f, 0.0f, height >= 0.0f ? 1.0f : -1.0f);
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / segments;
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / segments;
        const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        // Without an inner radius the top is a fan of triangles around the axis and the inner wall
        // is left out.
        if (inner > 0.0f)
            polygon({glm::vec3(d0 * inner, top), glm::vec3(d0 * outer, top), glm::vec3(d1 * outer, top),
                     glm::vec3(d1 * inner, top)},
                    up);
        else
            polygon({glm::vec3(0.0f, 0.0f, top), glm::vec3(d0 * outer, top), glm::vec3(d1 * outer, top)}, up);
        // The wall's normal points midway between the segment's two edges, so each segment is a
        // flat facet; with 4 segments the first faces (0.707, 0.707, 0).
        const glm::vec3 side(glm::normalize(d0 + d1), 0.0f);
        polygon({glm::vec3(d0 * outer, base), glm::vec3(d1 * outer, base), glm::vec3(d1 * outer, top),
                 glm::vec3(d0 * outer, top)},
                side);
        if (inner > 0.0f)
            polygon({glm::vec3(d0 * inner, base), glm::vec3(d1 * inner, base), glm::vec3(d1 * inner, top),
                     glm::vec3(d0 * inner, top)},
                    -side);
    }
}

MeshPtr MeshBuilder::build(const std::string& name) const {
    // Identical vertices are shared, so the GPU's vertex cache can skip repeats; a software rasteriser
    // shades vertices on one thread, where this matters most.
    auto mesh = std::make_shared<Mesh>(name);
    std::map<std::array<std::int32_t, 10>, std::uint32_t> seen;
    std::vector<std::uint32_t> remap(vertices_.size());
    // Values are rounded to steps of 1/65536, so 0.5 becomes 32768 and tiny rounding differences
    // usually still weld. The result has to fit 32 bits, which limits coordinates to magnitudes
    // below 32768.
    auto quantise = [](float value) { return static_cast<std::int32_t>(std::lround(value * 65536.0f)); };
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const MeshVertex& v = vertices_[i];
        const std::array<std::int32_t, 10> key = {
            quantise(v.position.x), quantise(v.position.y), quantise(v.position.z), quantise(v.normal.x),
            quantise(v.normal.y),   quantise(v.normal.z),   quantise(v.color.x),    quantise(v.color.y),
            quantise(v.color.z),    quantise(v.color.w)};
        // The index offered is the one the vertex would get if appended. When the key is already
        // known, emplace() keeps the earlier index and the first vertex's exact values stand for
        // both.
        const auto [it, added] = seen.emplace(key, static_cast<std::uint32_t>(mesh->vertices.size()));
        if (added) mesh->vertices.push_back(v);
        remap[i] = it->second;
    }
    mesh->indices.reserve(indices_.size());
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = remap[indices_[t]], b = remap[indices_[t + 1]], c = remap[indices_[t + 2]];
        // Welding can give two corners of a very small triangle the same index. The triangles that
        // remain keep their corner order, and with it their winding.
        if (a == b || b == c || a == c) continue;  // collapsed to nothing
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    return mesh;
}

}  // namespace ringshot::render
