#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/LayeredRenderTarget.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderProgram.h"

namespace ringshot::render {

struct FrameStats {
    int drawCalls = 0;
    int meshInstances = 0;    // mesh draws sent to the GPU
    int culledInstances = 0;  // mesh draws left out as wholly outside the view
    int batches = 0;
};

// Draws a DrawList with OpenGL 3.3 core. Mesh draws are grouped by (mesh, material kind) and each group
// is one instanced call, so a ring of hundreds of blocks in a handful of skins' meshes costs a handful
// of calls; all text and images are one call, all ribbons one, all particles one. Meshes whose bounding
// sphere lies wholly outside the view are left out, and opaque ones go near to far so that the depth
// test spares the shading of what they hide. Without a spot light, meshes the size of a block are lit
// per vertex (the pixels then only copy a colour, which halves a software rasteriser's frame); larger
// ones, whose faces span a visible change of the highlight, per pixel.
// Needs a current context (GlContext) for its whole life.
//
// Two views of one list (a headset's eyes) can be drawn in one pass into a two-layer target: every
// draw is instanced twice, each instance's vertex shader picks its eye's matrix and layer, so the list
// is sorted, culled and sent once. Lighting uses the list's camera for both eyes.
struct StereoViews {
    glm::mat4 viewProjection[2]{glm::mat4(1.0f), glm::mat4(1.0f)};
    glm::mat4 cullViewProjection{1.0f};  // a frustum holding both eyes' views
};

class GlBackend {
public:
    // Empty when a program fails to build or the font is missing; `error` says which.
    static std::unique_ptr<GlBackend> create(std::string* error = nullptr);
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    const GlyphAtlas& atlas() const { return *atlas_; }
    FrameStats draw(const DrawList& list, RenderTarget& target);

    // Whether the driver lets a vertex shader choose the layer (GL_ARB_shader_viewport_layer_array or
    // GL_AMD_vertex_shader_layer), which one-pass stereo needs.
    static bool layeredStereoSupported();
    // Builds the stereo programs; false (and `error` set) when the driver refuses them.
    bool enableStereo(std::string* error = nullptr);
    // Both views into layers 0 and 1 of the target; needs enableStereo first.
    FrameStats drawStereo(const DrawList& list, LayeredRenderTarget& target, const StereoViews& views);
    std::size_t cachedMeshCount() const { return meshes_.size(); }

private:
    GlBackend() = default;
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
        glm::vec3 centre{0.0f};  // bounding sphere in the mesh's own space
        float radius = 0.0f;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::mat3 normal;  // inverse transpose of the model's 3 x 3, made once per instance on the CPU
    };
    GpuMesh& upload(const Mesh& mesh);
    FrameStats drawBound(const DrawList& list, int width, int height, int samples, const glm::mat4* cull);
    // The program to use for a mono program: its stereo twin while drawing both eyes.
    const ShaderProgram& pick(const ShaderProgram& mono) const;
    void setViewProjection(const ShaderProgram& program, const glm::mat4& viewProjection) const;
    int eyes() const { return stereo_ ? 2 : 1; }
    void evictUnused();
    void drawMeshes(const DrawList& list, const glm::mat4& viewProjection, FrameStats& stats);
    void drawRibbons(const DrawList& list, const glm::mat4& viewProjection, FrameStats& stats);
    void drawBillboards(const DrawList& list, const glm::mat4& viewProjection, FrameStats& stats);
    void drawSprites(const DrawList& list, const glm::mat4& viewProjection, FrameStats& stats);

    std::unique_ptr<GlyphAtlas> atlas_;
    // Lit per vertex (small meshes, no spot light), per pixel, and per pixel with the spot light.
    ShaderProgram litVertex_, litPixel_, litSpot_;
    ShaderProgram unlit_, sprite_, ribbon_, billboard_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::uint64_t frame_ = 0;
    unsigned instanceBuffer_ = 0;
    unsigned atlasTexture_ = 0;
    std::uint64_t atlasVersion_ = 0;
    unsigned spriteArray_ = 0, spriteBuffer_ = 0, spriteIndexBuffer_ = 0;
    std::size_t spriteIndexQuads_ = 0;
    unsigned ribbonArray_ = 0, ribbonBuffer_ = 0;
    unsigned billboardArray_ = 0, billboardCorners_ = 0, billboardInstances_ = 0;
    std::vector<Instance> instanceScratch_;
    std::unordered_map<const ShaderProgram*, ShaderProgram> stereoPrograms_;
    const StereoViews* stereo_ = nullptr;  // set while drawing both eyes
};

}  // namespace ringshot::render
