#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/MaterialKind.h"
#include "platform/render/Mesh.h"

namespace ringshot::render {

// Everything one frame draws, in engine space: the renderer that walks the scene fills it, the GL
// backend draws it. Meshes are borrowed: they must outlive the draw call.
struct DrawView {
    glm::mat4 cameraWorld{1.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 200.0f;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
};

struct KeyLight {
    glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -0.8f, 0.5f));  // the way the light travels
    glm::vec3 color{0.85f, 0.82f, 0.78f};
    glm::vec3 ambient{0.38f, 0.38f, 0.45f};
};

struct SpotLight {
    bool enabled = false;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 color{1.0f};
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone angle, degrees
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    MaterialKind kind = MaterialKind::Lit;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

struct SpriteVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct RibbonVertex {
    glm::vec3 position;
    glm::vec4 color;
};

struct Billboard {
    glm::vec3 center{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

struct DrawList {
    DrawView view;
    KeyLight light;
    SpotLight spot;
    std::vector<MeshDraw> meshes;
    // Quads of four corners each (top-left, top-right, bottom-right, bottom-left as seen from the front),
    // drawn blended in the order given: text and user-interface images.
    std::vector<SpriteVertex> sprites;
    // Triangle list, blended: line and trail ribbons.
    std::vector<RibbonVertex> ribbons;
    // Camera-facing soft discs, added: particles.
    std::vector<Billboard> billboards;

    void addSprite(const glm::vec3 corners[4], glm::vec2 uvTopLeft, glm::vec2 uvBottomRight,
                   const glm::vec4& color) {
        sprites.push_back({corners[0], uvTopLeft, color});
        sprites.push_back({corners[1], {uvBottomRight.x, uvTopLeft.y}, color});
        sprites.push_back({corners[2], uvBottomRight, color});
        sprites.push_back({corners[3], {uvTopLeft.x, uvBottomRight.y}, color});
    }
    void clear() {
        meshes.clear();
        sprites.clear();
        ribbons.clear();
        billboards.clear();
    }
};

}  // namespace ringshot::render
