/*
 * Draws a DrawList with OpenGL 3.3, into a plain target or into two layers of a stereo one.
 * create() loads the glyph atlas, builds the programs and lays out the fixed vertex arrays. draw()
 * and drawStereo() bind their target and share drawBound(), which clears and then draws meshes,
 * ribbons, billboards and sprites in that order. Mesh buffers are uploaded on first use, kept by
 * mesh id and freed after long disuse. enableStereo() must succeed before drawStereo() draws
 * anything; while stereo_ is set, the same passes pick the stereo programs and double their
 * instances.
 */
#include "platform/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <tuple>

#include "platform/render/GlConventions.h"
#include "platform/render/ShaderSources.h"

namespace ringshot::render {

namespace {

// Counted in drawBound() calls, not time. The check runs on every 60th call, so a mesh last used
// in frame 100 survives frame 660 (560 idle) and is freed in frame 720 (620 idle).
constexpr std::uint64_t kEvictAfterFrames = 600;
// Meshes with a bounding sphere up to this radius (world units) are lit per vertex when no spot light
// is on: a block's faces are small enough that the rim and highlight hardly change across one.
constexpr float kPerVertexLightRadius = 1.5f;

// glVertexAttribPointer takes a pointer, but with an array buffer bound it reads the value as a
// byte offset into that buffer.
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Surface numbers handed to the lit programs as uniforms, set once per batch, since a batch holds
// a single material kind.
struct KindLook {
    float rim;
    float specular;
    float shininess;
    float opacity;
};

// Lit takes the default branch. Unlit kinds do not get here: drawMeshes() asks for a look just for
// Lit, Metal and Glass.
KindLook lookOf(MaterialKind kind) {
    switch (kind) {
        case MaterialKind::Metal:
            return {0.35f, 0.9f, 48.0f, 1.0f};
        case MaterialKind::Glass:
            return {0.9f, 0.8f, 64.0f, 0.45f};
        default:
            return {0.45f, 0.25f, 24.0f, 1.0f};
    }
}

}  // namespace

// Needs a current GL context. On failure it returns null and puts the reason in `error` if one was
// given; the atlas and the programs come first, so nothing below them has been created by then.
std::unique_ptr<GlBackend> GlBackend::create(std::string* error) {
    std::unique_ptr<GlBackend> backend(new GlBackend);
    backend->atlas_ = GlyphAtlas::load();
    if (!backend->atlas_) {
        if (error)
            *error = std::string("cannot load the font ") + GlyphAtlas::kUiFont + ": install fonts-inter";
        return nullptr;
    }
    std::string log;
    const std::string litVertex =
        std::string("#version 330 core\n") + shaders::kLighting + shaders::kLitVertexMain;
    const std::string litPixel =
        std::string("#version 330 core\n") + shaders::kLighting + shaders::kLitFragmentMain;
    // GLSL wants #version first, and the define must precede the shared lighting text to have an
    // effect on it.
    const std::string litSpot = std::string("#version 330 core\n#define SPOT_LIGHT 1\n") +
                                shaders::kLighting + shaders::kLitFragmentMain;
    // The chain stops at the first program that fails, so the ones after it are not tried.
    if (!backend->litVertex_.build(litVertex.c_str(), shaders::kColorFragment, &log) ||
        !backend->litPixel_.build(shaders::kMeshVertex, litPixel.c_str(), &log) ||
        !backend->litSpot_.build(shaders::kMeshVertex, litSpot.c_str(), &log) ||
        !backend->unlit_.build(shaders::kMeshVertex, shaders::kUnlitFragment, &log) ||
        !backend->sprite_.build(shaders::kSpriteVertex, shaders::kSpriteFragment, &log) ||
        !backend->ribbon_.build(shaders::kRibbonVertex, shaders::kRibbonFragment, &log) ||
        !backend->billboard_.build(shaders::kBillboardVertex, shaders::kBillboardFragment, &log)) {
        if (error) *error = "shader program failed: " + log;
        return nullptr;
    }

    glGenBuffers(1, &backend->instanceBuffer_);

    const GlyphAtlas& atlas = *backend->atlas_;
    glGenTextures(1, &backend->atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, backend->atlasTexture_);
    // Atlas rows are packed at one byte a pixel, while GL by default expects each row to start on
    // a multiple of four. A width of 510 would then be read with two extra bytes a row, slanting
    // the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels().data());
    backend->atlasVersion_ = atlas.version();
    // The default minifying filter needs mipmaps. None are made here, so without this line the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &backend->spriteArray_);
    // The vertex array records the element buffer binding and the attribute layout, so both have
    // to be set while it is bound; drawSprites() then just binds the array.
    glBindVertexArray(backend->spriteArray_);
    glGenBuffers(1, &backend->spriteBuffer_);
    glGenBuffers(1, &backend->spriteIndexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, backend->spriteBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, backend->spriteIndexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          offset(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), offset(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          offset(offsetof(SpriteVertex, color)));

    glGenVertexArrays(1, &backend->ribbonArray_);
    glBindVertexArray(backend->ribbonArray_);
    glGenBuffers(1, &backend->ribbonBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, backend->ribbonBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          offset(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          offset(offsetof(RibbonVertex, color)));

    glGenVertexArrays(1, &backend->billboardArray_);
    glBindVertexArray(backend->billboardArray_);
    glGenBuffers(1, &backend->billboardCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, backend->billboardCorners_);
    // Top-left, top-right, bottom-left, bottom-right: the order in which a four-vertex triangle
    // strip covers the square.
    const float corners[] = {-0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f};
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), offset(0));
    glGenBuffers(1, &backend->billboardInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, backend->billboardInstances_);
    glEnableVertexAttribArray(1);
    // Four floats starting at the centre, so the size arrives as the fourth component; the
    // static_assert below guards that layout.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offset(offsetof(Billboard, center)));
    // Advances once per instance, so the four corners share one centre and size. drawBillboards()
    // sets the divisors again to suit the number of eyes.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offset(offsetof(Billboard, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    static_assert(offsetof(Billboard, size) == offsetof(Billboard, center) + 3 * sizeof(float),
                  "the billboard's centre and size are read as one vec4");
    return backend;
}

// The GL context has to be current here too, as these names belong to it.
GlBackend::~GlBackend() {
    for (auto& [id, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    const unsigned buffers[] = {instanceBuffer_, spriteBuffer_,     spriteIndexBuffer_,
                                ribbonBuffer_,   billboardCorners_, billboardInstances_};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    const unsigned arrays[] = {spriteArray_, ribbonArray_, billboardArray_};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

// Returns the GPU copy of a mesh, refreshing it when the mesh's version has changed. It also
// stamps the current frame, which is what keeps the entry from being evicted, so a mesh must pass
// through here in each frame that uses it.
GlBackend::GpuMesh& GlBackend::upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.id()];
    gpu.lastFrame = frame_;
    if (gpu.version == mesh.version()) return gpu;
    // The names are made once. A later version refills the same buffers, so the vertex array stays
    // valid.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, color)));
    // Slots 3 to 10 hold the per-instance data: four model columns (3-6), the colour (7) and three
    // normal-matrix columns (8-10). Their pointers are left to drawMeshes(), because the offset
    // into the shared instance buffer differs from batch to batch.
    for (int i = 3; i <= 10; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    // Unbound so that a later element buffer binding cannot replace the one recorded in this
    // array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    gpu.version = mesh.version();
    // The sphere sits at the middle of the bounding box and reaches the farthest vertex, which is
    // never larger than the sphere around the box itself. An empty mesh gets radius 0.
    gpu.centre = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    gpu.radius = 0.0f;
    for (const MeshVertex& vertex : mesh.vertices)
        gpu.radius = std::max(gpu.radius, glm::distance(vertex.position, gpu.centre));
    return gpu;
}

// Runs at the end of drawBound(), after the passes, so no reference returned by upload() is in use
// while entries are erased.
void GlBackend::evictUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vertexArray);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// The target is bound first because drawBound() clears and draws into whatever framebuffer is
// bound. The null matrix makes it build the view-projection from the list's own camera.
FrameStats GlBackend::draw(const DrawList& list, RenderTarget& target) {
    target.bindForDrawing();
    return drawBound(list, target.width(), target.height(), target.samples(), nullptr);
}

FrameStats GlBackend::drawStereo(const DrawList& list, LayeredRenderTarget& target,
                                 const StereoViews& views) {
    // Without stereo programs or a second layer nothing is drawn or cleared, and the stats come
    // back empty.
    if (stereoPrograms_.empty() || target.layers() < 2) return {};
    target.bindForDrawing();
    // Borrowed for this one call: pick() and setViewProjection() read it during the passes, and it
    // is reset afterwards so that the next draw() is mono again and no pointer to the caller's
    // views remains.
    stereo_ = &views;
    const FrameStats stats = drawBound(list, target.width(), target.height(), 1, &views.cullViewProjection);
    stereo_ = nullptr;
    return stats;
}

FrameStats GlBackend::drawBound(const DrawList& list, int width, int height, int samples,
                                const glm::mat4* cull) {
    // Advanced before anything is uploaded, so that upload() stamps meshes with this frame's
    // number.
    ++frame_;
    FrameStats stats;
    const DrawView& view = list.view;
    // Alpha 1 whatever the camera's colour holds: a picture is opaque (a fade may lerp toward a colour of
    // alpha 0, and a saved picture would turn see-through with it).
    glClearColor(view.background.x, view.background.y, view.background.z, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    // glClear obeys the write masks, so depth and stencil writes must be on before it. The same
    // holds for colour: alpha has to be writable here for the clear to store 1, and is masked off
    // just after.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // Depth and stencil share one buffer: clearing both at once is a plain fill, clearing depth alone
    // makes a software rasteriser keep every stencil byte (several milliseconds at 720p).
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The picture stays opaque: blending would otherwise carry the sprites' and shadows' coverage into
    // its alpha, and a saved picture would show the page behind it through every soft edge.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
    glDepthFunc(GL_LEQUAL);
    if (samples > 1) glEnable(GL_MULTISAMPLE);
    GlConventions::applyFaceCulling();

    // Cast before dividing: 1280 by 720 gives 1.78, where integer division would give 1.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // With two eyes the shaders take each eye's matrix; this one then only culls.
    const glm::mat4 viewProjection =
        cull ? *cull
             : GlConventions::projectionMatrix(view.fieldOfView, aspect, view.nearPlane, view.farPlane) *
                   GlConventions::viewMatrix(view.cameraWorld);

    drawMeshes(list, viewProjection, stats);
    // Set here whatever drawMeshes() left behind, since that depends on its last batch. From now
    // on fragments are still tested against the meshes' depth but write none, so ribbons,
    // billboards and sprites layer purely by draw order, with sprites on top.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    drawRibbons(list, viewProjection, stats);
    drawBillboards(list, viewProjection, stats);
    drawSprites(list, viewProjection, stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Alpha writes are turned back on, or later drawing into any target would leave its alpha
    // unchanged.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    if (frame_ % 60 == 0) evictUnused();
    return stats;
}

// Either extension lets a vertex shader write gl_Layer, which plain GL 3.3 allows just in a
// geometry shader. Needs a current context to query.
bool GlBackend::layeredStereoSupported() {
    return epoxy_has_gl_extension("GL_ARB_shader_viewport_layer_array") ||
           epoxy_has_gl_extension("GL_AMD_vertex_shader_layer");
}

namespace {

// A mono vertex shader turned into one that draws each instance pair into both eyes: instance 2k is
// the left eye's copy of instance k (instanced attributes advance every two instances), 2k + 1 the
// right's. The shader's own main runs as it is, with its view-projection matrix being the eye's.
std::string stereoVertexSource(const std::string& mono, const char* extension) {
    const std::string versionLine = "#version 330 core\n";
    // The version line is cut off and put back in front, because the #extension line must follow
    // it and come before any declarations.
    std::string body =
        mono.compare(0, versionLine.size(), versionLine) == 0 ? mono.substr(versionLine.size()) : mono;
    const std::string uniform = "uniform mat4 uViewProjection;";
    const std::size_t at = body.find(uniform);
    // The declaration is matched letter for letter. A shader that spells it differently gives an
    // empty string, which enableStereo() treats as a failure.
    if (at == std::string::npos) return {};
    // The macro comes after the array's declaration, so each later use of the old name reads the
    // matrix of the current eye. Instance 5, for example, has 5 & 1 = 1, the right eye, and takes
    // the attributes of instance 5 / 2 = 2.
    body.replace(
        at, uniform.size(),
        "uniform mat4 uViewProjections[2];\n#define uViewProjection uViewProjections[gl_InstanceID & 1]");
    // Renaming the shader's main leaves the name free for a wrapper that runs it and then picks
    // the layer.
    return versionLine + "#extension " + extension + " : require\n#define main eyeMain\n" + body +
           "\n#undef main\nvoid main() {\n    eyeMain();\n    gl_Layer = gl_InstanceID & 1;\n}\n";
}

}  // namespace

// Builds a stereo twin of each mono program. It can be called again: once the twins exist it
// returns true at once.
bool GlBackend::enableStereo(std::string* error) {
    if (!stereoPrograms_.empty()) return true;
    if (!layeredStereoSupported()) {
        if (error) *error = "the driver cannot choose layers in a vertex shader";
        return false;
    }
    const char* extension = epoxy_has_gl_extension("GL_ARB_shader_viewport_layer_array")
                                ? "GL_ARB_shader_viewport_layer_array"
                                : "GL_AMD_vertex_shader_layer";
    const std::string lighting = std::string("#version 330 core\n") + shaders::kLighting;
    const std::string litVertex = lighting + shaders::kLitVertexMain;
    const std::string litPixel = lighting + shaders::kLitFragmentMain;
    const std::string litSpot = std::string("#version 330 core\n#define SPOT_LIGHT 1\n") +
                                shaders::kLighting + shaders::kLitFragmentMain;
    // The sources must match those create() gave the mono programs, or the two modes would draw
    // differently. Each twin is filed under the address of its mono member, which is how pick()
    // finds it.
    const struct {
        const ShaderProgram* mono;
        std::string vertex;
        std::string fragment;
    } programs[] = {
        {&litVertex_, litVertex, shaders::kColorFragment},
        {&litPixel_, shaders::kMeshVertex, litPixel},
        {&litSpot_, shaders::kMeshVertex, litSpot},
        {&unlit_, shaders::kMeshVertex, shaders::kUnlitFragment},
        {&sprite_, shaders::kSpriteVertex, shaders::kSpriteFragment},
        {&ribbon_, shaders::kRibbonVertex, shaders::kRibbonFragment},
        {&billboard_, shaders::kBillboardVertex, shaders::kBillboardFragment},
    };
    std::string log;
    for (const auto& program : programs) {
        const std::string vertex = stereoVertexSource(program.vertex, extension);
        if (vertex.empty() ||
            !stereoPrograms_[program.mono].build(vertex.c_str(), program.fragment.c_str(), &log)) {
            // All or nothing: drawStereo() takes a non-empty map to mean that every twin is ready.
            stereoPrograms_.clear();
            if (error) *error = "stereo shader program failed: " + log;
            return false;
        }
    }
    return true;
}

// Passes name the mono program and get its twin while a stereo draw is running, so they need no
// branch of their own.
const ShaderProgram& GlBackend::pick(const ShaderProgram& mono) const {
    if (!stereo_) return mono;
    const auto it = stereoPrograms_.find(&mono);
    return it != stereoPrograms_.end() ? it->second : mono;
}

// glUniform calls write to the program in use, so callers run use() first.
void GlBackend::setViewProjection(const ShaderProgram& program, const glm::mat4& viewProjection) const {
    if (!stereo_) {
        program.set("uViewProjection", viewProjection);
        return;
    }
    // Loads both eyes' matrices in one call, which relies on them lying one after the other in
    // memory.
    glUniformMatrix4fv(program.location("uViewProjections[0]"), 2, GL_FALSE,
                       &stereo_->viewProjection[0][0][0]);
}

void GlBackend::drawMeshes(const DrawList& list, const glm::mat4& viewProjection, FrameStats& stats) {
    // The view's six planes (x, y and z between -w and w in clip space), pointing inward.
    glm::vec4 planes[6];
    // glm stores columns, so after transposing, m[0] to m[3] are the matrix rows. For a point p,
    // clip x is dot(m[0], p) and w is dot(m[3], p), so x >= -w becomes dot(m[3] + m[0], p) >= 0.
    const glm::mat4 m = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes[axis * 2] = m[3] + m[axis];
        planes[axis * 2 + 1] = m[3] - m[axis];
    }
    // With unit normals the plane equation gives a distance in world units, which can be compared
    // with a radius.
    for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    // The column lengths are the scales along each axis, and the largest one is used so that
    // uneven scaling cannot make the sphere too small. A radius of 0.87 scaled by (2, 1, 1)
    // becomes 1.74, which is above kPerVertexLightRadius.
    auto worldRadius = [](const GpuMesh& gpu, const glm::mat4& model) {
        return gpu.radius * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
    };
    auto inView = [&](const GpuMesh& gpu, const glm::mat4& model) {
        const glm::vec3 centre(model * glm::vec4(gpu.centre, 1.0f));
        const float radius = worldRadius(gpu, model);
        // Outside means wholly behind at least one plane. A sphere near a corner of the view may
        // pass although it is not visible, which costs a draw but loses nothing.
        for (const glm::vec4& plane : planes)
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
        return true;
    };

    // Key order puts opaque kinds first, then blended ones; std::map keeps that order stable. The
    // middle of the key says whether the batch is lit per pixel.
    const SpotLight& spot = list.spot;
    std::map<std::tuple<MaterialKind, bool, std::uint64_t>, std::vector<const MeshDraw*>> batches;
    for (const MeshDraw& draw : list.meshes) {
        if (!draw.mesh || draw.mesh->indices.empty()) continue;
        // Uploaded before the culling test because the centre and radius are worked out there.
        // Culled meshes therefore count as used and are not evicted.
        const GpuMesh& gpu = upload(*draw.mesh);
        if (!inView(gpu, draw.model)) {
            ++stats.culledInstances;
            continue;
        }
        const bool perPixel = spot.enabled || worldRadius(gpu, draw.model) > kPerVertexLightRadius;
        // The batches hold pointers into list.meshes, so the list must stay unchanged until the
        // pass ends.
        batches[{draw.kind, perPixel, draw.mesh->id()}].push_back(&draw);
    }
    if (batches.empty()) return;

    const glm::vec3 cameraPosition(list.view.cameraWorld[3]);
    // Squared distance sorts the same way as distance and saves the root. It is measured to the
    // model's origin, not to the centre of its bounds.
    auto distance2 = [&](const MeshDraw* draw) {
        const glm::vec3 d = glm::vec3(draw->model[3]) - cameraPosition;
        return glm::dot(d, d);
    };
    instanceScratch_.clear();
    instanceScratch_.reserve(list.meshes.size());
    std::vector<std::size_t> firsts;
    for (auto& [key, draws] : batches) {
        // Far to near within a blended batch, so see-through blocks blend over the ones behind them;
        // near to far within an opaque one, so the depth test rejects hidden pixels before shading.
        if (isBlended(std::get<0>(key)))
            std::sort(draws.begin(), draws.end(),
                      [&](const MeshDraw* a, const MeshDraw* b) { return distance2(a) > distance2(b); });
        else
            std::sort(draws.begin(), draws.end(),
                      [&](const MeshDraw* a, const MeshDraw* b) { return distance2(a) < distance2(b); });
        // Where this batch starts in the shared instance array: batches of 3 and 5 draws start at
        // 0 and 3.
        firsts.push_back(instanceScratch_.size());
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a
        // model scale of (2, 1, 1) gives a normal scale of (0.5, 1, 1).
        for (const MeshDraw* draw : draws)
            instanceScratch_.push_back(
                {draw->model, draw->color, glm::transpose(glm::inverse(glm::mat3(draw->model)))});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(Instance)),
                 instanceScratch_.data(), GL_STREAM_DRAW);

    const KeyLight& light = list.light;
    pick(unlit_).use();
    setViewProjection(pick(unlit_), viewProjection);
    for (const ShaderProgram* mono : {&litVertex_, &litPixel_, &litSpot_}) {
        // With the spot on, every lit batch uses litSpot_; with it off, none does. Just the
        // programs this frame can need are prepared, and they keep these values when the batch
        // loop switches between them.
        if (mono == &litSpot_ ? !spot.enabled : spot.enabled) continue;
        const ShaderProgram* program = &pick(*mono);
        program->use();
        setViewProjection(*program, viewProjection);
        program->set("uCameraPosition", cameraPosition);
        program->set("uLightDirection", glm::normalize(light.direction));
        program->set("uLightColor", light.color);
        program->set("uAmbient", light.ambient);
    }
    if (spot.enabled) {
        const ShaderProgram& litSpot = pick(litSpot_);
        litSpot.set("uSpotPosition", spot.position);
        litSpot.set("uSpotDirection", glm::normalize(spot.direction));
        litSpot.set("uSpotColor", spot.color);
        litSpot.set("uSpotRange", std::max(spot.range, 1e-3f));
        // A full angle of 30 degrees gives an outer half-angle of 15 and an inner one of 12, with
        // cosines of about 0.966 and 0.978. The clamp keeps the half-angle between 0.5 and 89.5
        // degrees, so the outer cosine stays above zero and below the inner one.
        const float halfAngle = glm::radians(std::clamp(spot.spotAngle, 1.0f, 179.0f) * 0.5f);
        litSpot.set("uSpotCosOuter", std::cos(halfAngle));
        litSpot.set("uSpotCosInner", std::cos(halfAngle * 0.8f));
    }

    std::size_t batchIndex = 0;
    for (const auto& [key, draws] : batches) {
        const MaterialKind kind = std::get<0>(key);
        const bool lit =
            kind == MaterialKind::Lit || kind == MaterialKind::Metal || kind == MaterialKind::Glass;
        const ShaderProgram& litProgram = pick(spot.enabled       ? litSpot_
                                               : std::get<1>(key) ? litPixel_
                                                                  : litVertex_);
        const ShaderProgram& program = lit ? litProgram : pick(unlit_);
        program.use();
        if (lit) {
            const KindLook look = lookOf(kind);
            program.set("uRim", look.rim);
            program.set("uSpecular", look.specular);
            program.set("uShininess", look.shininess);
            program.set("uOpacity", look.opacity);
        }
        if (isBlended(kind)) {
            glEnable(GL_BLEND);
            // See-through surfaces are tested against depth but do not write it, so they cannot
            // hide something drawn after them.
            glDepthMask(GL_FALSE);
            if (kind == MaterialKind::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        // The mesh was uploaded while batching, so this is normally just a lookup.
        GpuMesh& gpu = upload(*draws.front()->mesh);
        glBindVertexArray(gpu.vertexArray);
        // Attribute pointers capture the array buffer bound at the moment they are set, so the
        // instance buffer has to be bound before them.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // GL 3.3 has no draw call that takes a first instance, so the start of the batch is built
        // into the attribute offsets instead.
        const std::size_t base = firsts[batchIndex++] * sizeof(Instance);
        for (int column = 0; column < 4; ++column)
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  offset(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              offset(base + offsetof(Instance, color)));
        for (int column = 0; column < 3; ++column)
            glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  offset(base + offsetof(Instance, normal) + column * sizeof(glm::vec3)));
        // With two eyes each instance is drawn twice, its attributes held for both.
        for (int attribute = 3; attribute <= 10; ++attribute) glVertexAttribDivisor(attribute, eyes());
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(draws.size()) * eyes());
        ++stats.drawCalls;
        ++stats.batches;
        // Counts objects, so an object drawn for two eyes still adds one.
        stats.meshInstances += static_cast<int>(draws.size());
    }
}

void GlBackend::drawRibbons(const DrawList& list, const glm::mat4& viewProjection, FrameStats& stats) {
    if (list.ribbons.empty()) return;
    const ShaderProgram& ribbon = pick(ribbon_);
    ribbon.use();
    setViewProjection(ribbon, viewProjection);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(ribbonArray_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.ribbons.size() * sizeof(RibbonVertex)),
                 list.ribbons.data(), GL_STREAM_DRAW);
    // No attribute here is per instance; a second instance simply repeats the same triangles for
    // the other eye.
    glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(list.ribbons.size()), eyes());
    ++stats.drawCalls;
}

void GlBackend::drawBillboards(const DrawList& list, const glm::mat4& viewProjection, FrameStats& stats) {
    if (list.billboards.empty()) return;
    const ShaderProgram& billboard = pick(billboard_);
    billboard.use();
    setViewProjection(billboard, viewProjection);
    // The camera's right and up axes, made unit length so that a scaled camera object does not
    // resize the discs. Both eyes share them.
    billboard.set("uCameraRight", glm::normalize(glm::vec3(list.view.cameraWorld[0])));
    billboard.set("uCameraUp", glm::normalize(glm::vec3(list.view.cameraWorld[1])));
    // Light is added up, and a sum does not depend on order, so particles need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindVertexArray(billboardArray_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.billboards.size() * sizeof(Billboard)),
                 list.billboards.data(), GL_STREAM_DRAW);
    // Set on each draw because the vertex array remembers the divisor, and mono and stereo draws
    // may alternate.
    glVertexAttribDivisor(1, eyes());
    glVertexAttribDivisor(2, eyes());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.billboards.size()) * eyes());
    ++stats.drawCalls;
}

void GlBackend::drawSprites(const DrawList& list, const glm::mat4& viewProjection, FrameStats& stats) {
    // Whole quads only: 9 vertices make 2 quads, and the ninth is neither uploaded nor drawn.
    const std::size_t quads = list.sprites.size() / 4;
    if (quads == 0) return;
    const ShaderProgram& sprite = pick(sprite_);
    sprite.use();
    setViewProjection(sprite, viewProjection);
    sprite.set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Compared here, after the list is complete, so that all glyphs its texts use are in the
    // texture before the draw.
    if (atlasVersion_ != atlas_->version()) {
        // Glyphs met for the first time were rendered into the atlas while the list was made.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_->width(), atlas_->height(), GL_RED, GL_UNSIGNED_BYTE,
                        atlas_->pixels().data());
        atlasVersion_ = atlas_->version();
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(spriteArray_);
    // The index pattern is the same for any list, so the buffer only grows: after 10 quads, a list
    // of 4 uses the first 24 indices. Quad 1 gets 4, 5, 6 and 4, 6, 7.
    if (quads > spriteIndexQuads_) {
        std::vector<std::uint32_t> indices;
        indices.reserve(quads * 6);
        for (std::uint32_t q = 0; q < quads; ++q)
            for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
        // Goes into the sprite vertex array bound above; with another one bound, that array's
        // index buffer would be replaced.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        spriteIndexQuads_ = quads;
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(SpriteVertex)),
                 list.sprites.data(), GL_STREAM_DRAW);
    // One call with the indices in list order, so later quads blend over earlier ones.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr, eyes());
    ++stats.drawCalls;
}

}  // namespace ringshot::render
