/*
 * Gives each constructed mesh a fresh id and computes its bounds by scanning the vertices on every
 * call.
 */
#include "platform/render/Mesh.h"

#include <limits>

namespace ringshot {

namespace {
// Counting starts at 1, which leaves 0 free to mean "no mesh".
std::uint64_t nextMeshId = 1;
}

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(nextMeshId++) {}

glm::vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 low(std::numeric_limits<float>::max());
    for (const MeshVertex& vertex : vertices) low = glm::min(low, vertex.position);
    return low;
}

glm::vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    // lowest() is the most negative float; min() would be the smallest positive one and break
    // all-negative meshes.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const MeshVertex& vertex : vertices) high = glm::max(high, vertex.position);
    return high;
}

}  // namespace ringshot
