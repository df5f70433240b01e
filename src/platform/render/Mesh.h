#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace ringshot {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec4 color{1.0f};
};

// Shared geometry in engine space (left-handed). A triangle's front is the side from which its vertices
// run clockwise; numerically cross(b - a, c - a) points out of the front. Many renderers may show one
// mesh: the GPU copy is made once per mesh and remade when `markChanged` bumps the version.
class Mesh {
public:
    explicit Mesh(std::string name = {});

    const std::string& name() const { return name_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    void markChanged() { ++version_; }
    std::size_t triangleCount() const { return indices.size() / 3; }
    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;

private:
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace ringshot
