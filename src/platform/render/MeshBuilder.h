#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace ringshot::render {

// Builds engine-space meshes. Every face is given with the direction it faces, and the builder orders
// its indices so that the front is the side that direction points to: generators never think about
// winding, and a wrong winding (which would make faces vanish under back-face culling) cannot happen.
class MeshBuilder {
public:
    MeshBuilder& setColor(const glm::vec4& color) {
        color_ = color;
        return *this;
    }
    // Applied to the positions (and normals) of everything added afterwards.
    MeshBuilder& setTransform(const glm::mat4& transform);

    // A flat convex polygon (3 or more corners, in order around it, either direction).
    void polygon(std::initializer_list<glm::vec3> corners, const glm::vec3& outward);
    void polygon(const std::vector<glm::vec3>& corners, const glm::vec3& outward);
    // A triangle with its own vertex normals (smooth surfaces); the front is where the normals point.
    void smoothTriangle(const glm::vec3 positions[3], const glm::vec3 normals[3]);

    void box(const glm::vec3& center, const glm::vec3& halfExtents);
    // A cube of half size `half` whose edges are rounded with radius `radius` over `bands` steps
    // (1 step is a chamfer). Flat shading gives crisp facets, smooth shading soft curves.
    void roundedBox(float half, float radius, int bands, bool smooth);
    void sphere(const glm::vec3& center, float radius, int rings, int segments);
    // A prism along Z from z0 to z1 whose cross-section is the given convex or star-shaped outline
    // (around the origin, in XY).
    void prism(const std::vector<glm::vec2>& outline, float z0, float z1);
    // A flat-topped ring (annulus) standing out of the plane z = base towards +Z (or -Z with a negative
    // height); `inner` 0 makes a disc.
    void ring(float inner, float outer, float base, float height, int segments);

    std::size_t vertexCount() const { return vertices_.size(); }
    MeshPtr build(const std::string& name) const;

private:
    std::uint32_t add(const glm::vec3& position, const glm::vec3& normal);

    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    glm::vec4 color_{1.0f};
    glm::mat4 transform_{1.0f};
    glm::mat3 normalTransform_{1.0f};
};

}  // namespace ringshot::render
