// The engine's glm settings come first: every file must see glm configured the same way.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "content/skins/BlockSkinRegistry.h"
#include "platform/engine/Math.h"
#include "platform/render/GpuTestSupport.h"
#include "platform/render/MeshBuilder.h"

namespace ringshot::render {
namespace {

using testing::countDifferent;
using testing::Gpu;
using testing::meanColor;
using testing::Region;
using testing::whole;

// What SetUp's background of {0, 0, 0, 1} reads back as in 8 bits per channel.
constexpr glm::u8vec4 kBlack{0, 0, 0, 255};

// Tests fill list, call render() and then judge the returned pixels or stats. gtest builds a new
// fixture for each test, so the list, stats and kept meshes start fresh, while the backend is
// shared and carries its GPU state from one test to the next.
class GlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gpu& gpu = Gpu::shared();
        // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
        // TearDown checks backend for null.
        ASSERT_TRUE(gpu.backend) << "no headless OpenGL 3.3: " << gpu.error;
        backend = gpu.backend.get();
        list.view.background = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    void TearDown() override {
        if (backend) {
            // OpenGL holds an error until it is read, so one raised by an earlier call in the test
            // still shows up here.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL call failed during the test";
        }
    }

    // Draws the current list into a new target, so no pixels carry over from an earlier call, and
    // overwrites stats with this frame's counts. The pixel regions in the tests assume the default
    // 96 x 64 size unless they pass another.
    PixelImage render(int samples = 1, int width = 96, int height = 64) {
        RenderTarget target;
        EXPECT_TRUE(target.create(width, height, samples));
        stats = backend->draw(list, target);
        return target.read();
    }

    static MeshPtr cube(const glm::vec4& color = glm::vec4(1.0f)) {
        MeshBuilder builder;
        builder.setColor(color);
        builder.box(glm::vec3(0.0f), glm::vec3(0.5f));
        return builder.build("cube");
    }

    // The draw list stores only a raw pointer, so keep holds a reference to the mesh until the
    // drawing is done.
    void addMesh(const MeshPtr& mesh, const glm::vec3& at, MaterialKind kind = MaterialKind::Unlit,
                 glm::vec4 color = glm::vec4(1.0f)) {
        keep.push_back(mesh);
        list.meshes.push_back({mesh.get(), kind, glm::translate(glm::mat4(1.0f), at), color});
    }

    GlBackend* backend = nullptr;
    // Persists between render() calls of one test: changing a single field and rendering again
    // gives two frames that differ only by that field.
    DrawList list;
    FrameStats stats;
    std::vector<MeshPtr> keep;
};

TEST_F(GlBackendTest, ClearsToTheCameraBackground) {
    list.view.background = {0.2f, 0.4f, 0.6f, 1.0f};
    const PixelImage image = render();
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153; the tolerance of 1 allows for rounding.
    // Clearing does not count as a draw call.
    EXPECT_EQ(countDifferent(image, whole(image), {51, 102, 153, 255}, 1), 0);
    EXPECT_EQ(stats.drawCalls, 0);
}

// The engine is left-handed with +Z forward: from a camera at the origin with no rotation, +X is on the
// right of the picture and +Y at the top, and whatever is at -Z is behind it.
TEST_F(GlBackendTest, EngineAxesLandOnTheExpectedSideOfThePicture) {
    struct Case {
        const char* name;
        glm::vec3 position;
        // Regions are left, top, right, bottom in pixels with y growing downwards, so {0, 0, 96,
        // 32} is the upper half of the picture.
        Region lit;
        Region dark;
    };
    const Case cases[] = {
        {"right", {1.5f, 0.0f, 5.0f}, {48, 0, 96, 64}, {0, 0, 48, 64}},
        {"left", {-1.5f, 0.0f, 5.0f}, {0, 0, 48, 64}, {48, 0, 96, 64}},
        {"up", {0.0f, 1.2f, 5.0f}, {0, 0, 96, 32}, {0, 32, 96, 64}},
        {"down", {0.0f, -1.2f, 5.0f}, {0, 32, 96, 64}, {0, 0, 96, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.meshes.clear();
        addMesh(cube(), c.position);
        const PixelImage image = render();
        EXPECT_GT(countDifferent(image, c.lit, kBlack, 30), 40);
        // The opposite half must be completely empty, so a flipped axis fails both checks.
        EXPECT_EQ(countDifferent(image, c.dark, kBlack, 30), 0);
    }
    list.meshes.clear();
    addMesh(cube(), {0.0f, 0.0f, -5.0f});
    const PixelImage behind = render();
    EXPECT_EQ(countDifferent(behind, whole(behind), kBlack, 1), 0) << "a block behind the camera was drawn";
}

TEST_F(GlBackendTest, CameraTurnedByNinetyDegreesLooksAlongPlusX) {
    // A positive turn about Y takes forward (+Z) to the right (+X).
    list.view.cameraWorld = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    addMesh(cube(), {5.0f, 0.0f, 0.0f});
    const PixelImage image = render();
    // This region is 16 x 12 pixels around the picture's centre (48, 32). More than 80 of its 192
    // pixels must be lit, while the strips at both sides stay black, so the block is straight
    // ahead of the turned camera.
    EXPECT_GT(countDifferent(image, {40, 26, 56, 38}, kBlack, 30), 80);
    EXPECT_EQ(countDifferent(image, {0, 0, 30, 64}, kBlack, 30), 0);
    EXPECT_EQ(countDifferent(image, {66, 0, 96, 64}, kBlack, 30), 0);
}

// Only the side a face was built to face is drawn: the winding conversion must match the culling.
TEST_F(GlBackendTest, FacesShowTheirFrontAndCullTheirBack) {
    for (float facing : {-1.0f, 1.0f}) {
        list.meshes.clear();
        MeshBuilder builder;
        // Both passes list the same corners in the same order and differ only in the normal, so
        // visibility has to follow the normal. The camera looks along +Z, hence a normal of -Z
        // faces it.
        builder.polygon({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0.0f, 0.0f, facing});
        addMesh(builder.build("quad"), {0.0f, 0.0f, 4.0f});
        const PixelImage image = render();
        // With the 60 degree view, one unit at z = 4 spans about 32 / tan(30 degrees) / 4 = 13.9
        // pixels, so the visible 2 x 2 quad covers about 770 pixels, well above the 400 asked for.
        const int drawn = countDifferent(image, whole(image), kBlack, 30);
        if (facing < 0.0f)
            EXPECT_GT(drawn, 400) << "a quad facing the camera was culled";
        else
            EXPECT_EQ(drawn, 0) << "a quad facing away was drawn";
    }
}

TEST_F(GlBackendTest, RingOfBlocksIsOneInstancedCallPerMesh) {
    const glm::vec4 colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1},
                                {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
    std::vector<MeshPtr> meshes;
    for (const glm::vec4& color : colors) meshes.push_back(cube(color));
    // Camera above the ring's centre looking down, so every block of the 40 x 6 ring is in view.
    list.view.cameraWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 20.0f, 0.0f)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // At 20 units the view reaches 20 * tan(25 degrees) = 9.3 units from the centre, beyond the
    // outermost block centres at 3 + 5 * 0.9 = 7.5.
    list.view.fieldOfView = 50.0f;
    for (int column = 0; column < 40; ++column)
        for (int row = 0; row < 6; ++row) {
            const float angle = glm::radians(column * 9.0f);
            const float radius = 3.0f + row * 0.9f;
            // Neighbouring entries use different meshes, so seven calls are possible only if the
            // backend groups instances that are not next to each other in the list.
            addMesh(meshes[(column + row) % 7], {radius * std::sin(angle), 0.0f, radius * std::cos(angle)});
        }
    const PixelImage image = render(1, 160, 160);
    EXPECT_EQ(stats.drawCalls, 7);
    EXPECT_EQ(stats.meshInstances, 240);
    for (const glm::vec4& color : colors) {
        const glm::u8vec4 expected(glm::vec4(color) * 255.0f);
        // countDifferent gives the pixels that do not match, so the matches are the remainder of
        // the 25600. Looking for each colour catches a batch drawn with the wrong mesh, which the
        // two counts above would miss.
        const int matching = 160 * 160 - countDifferent(image, whole(image), expected, 8);
        EXPECT_GT(matching, 100) << "colour " << color.x << "," << color.y << "," << color.z << " missing";
    }
}

TEST_F(GlBackendTest, MeshChangesReachTheGpu) {
    MeshPtr mesh = cube({1, 0, 0, 1});
    addMesh(mesh, {0.0f, 0.0f, 3.0f});
    // This render puts the red vertices on the GPU first. The second one can turn green only if
    // markChanged() makes the backend send the edited vertices again.
    EXPECT_GT(meanColor(render(), {40, 24, 56, 40}).x, 250.0f);
    for (MeshVertex& vertex : mesh->vertices) vertex.color = {0, 1, 0, 1};
    mesh->markChanged();
    const glm::vec3 after = meanColor(render(), {40, 24, 56, 40});
    EXPECT_GT(after.y, 250.0f);
    EXPECT_LT(after.x, 5.0f);
}

TEST_F(GlBackendTest, MeshesNoLongerDrawnLeaveTheGpuCache) {
    MeshPtr gone = cube();
    MeshPtr stays = cube();
    addMesh(gone, {0.0f, 0.0f, 3.0f});
    addMesh(stays, {0.0f, 0.0f, 3.0f});
    render();
    // The list entry, the fixture's reference and the local one all go, so the backend has to drop
    // its GPU copy without relying on the mesh object.
    list.meshes.erase(list.meshes.begin());
    keep.erase(keep.begin());
    gone.reset();
    // Eviction may take a number of frames, so many are drawn with only stays in the list; 8 x 8
    // targets keep them cheap. The final count of 1 also requires that meshes left in the shared
    // backend by earlier tests are gone.
    for (int frame = 0; frame < 700; ++frame) render(1, 8, 8);
    EXPECT_EQ(backend->cachedMeshCount(), 1u) << "only the mesh still drawn stays on the GPU";
}

TEST_F(GlBackendTest, LitShadingFollowsTheKeyLightAndTheSpot) {
    // A floor seen from above, lit straight down; the spot adds to the middle only.
    MeshBuilder builder;
    builder.polygon({{-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}}, {0.0f, 1.0f, 0.0f});
    MeshPtr floor = builder.build("floor");
    list.view.cameraWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 5.0f, 0.0f)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    // The direction is the way the light travels: down onto a floor whose normal points up.
    list.light.direction = {0.0f, -1.0f, 0.0f};
    list.light.ambient = glm::vec3(0.1f);
    addMesh(floor, glm::vec3(0.0f), MaterialKind::Lit, {0.5f, 0.5f, 0.5f, 1.0f});
    // On the floor, 5 units below the camera, a unit spans about 11 pixels. The middle region
    // stays within about 0.5 units of the spot's axis and the corner region begins about 2.9 units
    // away. From a height of 3, even 30 degrees to each side would reach only 3 * tan(30 degrees)
    // = 1.7, so the corner must stay unchanged.
    const Region middle{44, 28, 52, 36}, corner{12, 8, 20, 16};
    list.light.color = glm::vec3(0.2f);
    const PixelImage dim = render();
    list.light.color = glm::vec3(0.6f);
    const PixelImage bright = render();
    EXPECT_GT(meanColor(bright, corner).x, meanColor(dim, corner).x + 30.0f)
        << "the key light does not light";

    list.spot.enabled = true;
    list.spot.position = {0.0f, 3.0f, 0.0f};
    list.spot.direction = {0.0f, -1.0f, 0.0f};
    list.spot.spotAngle = 30.0f;
    list.spot.range = 10.0f;
    list.spot.color = glm::vec3(1.0f);
    const PixelImage spotlit = render();
    EXPECT_GT(meanColor(spotlit, middle).x, meanColor(bright, middle).x + 40.0f);
    EXPECT_NEAR(meanColor(spotlit, corner).x, meanColor(bright, corner).x, 2.0f)
        << "the spot lit outside its cone";
}

TEST_F(GlBackendTest, MeshesWhollyOutsideTheViewAreLeftOut) {
    // The default camera at the origin looks along +Z with a 60 degree field of view; at 96 x 64 the
    // right edge of the view at z = 3 is at x = 3 * tan(30 degrees) * 1.5 = 2.6.
    struct Case {
        const char* where;
        glm::vec3 at;
        bool drawn;
    };
    // The last two cases straddle a plane and must be kept. Testing the block's centre alone would
    // drop the one at x = 3, as it lies beyond the edge at 2.6.
    const Case cases[] = {
        {"ahead", {0.0f, 0.0f, 5.0f}, true},
        {"behind", {0.0f, 0.0f, -5.0f}, false},
        {"far to the right", {40.0f, 0.0f, 5.0f}, false},
        {"above", {0.0f, 30.0f, 5.0f}, false},
        {"past the far plane", {0.0f, 0.0f, 500.0f}, false},
        {"half over the right edge", {3.0f, 0.0f, 3.0f}, true},
        {"only its corner past the near plane", {0.0f, 0.0f, 0.3f}, true},
    };
    for (const Case& c : cases) {
        list.meshes.clear();
        addMesh(cube(), c.at);
        const PixelImage image = render();
        // Each block has to be counted exactly once, either as drawn or as culled, and a frame
        // with nothing left makes no draw call.
        EXPECT_EQ(stats.meshInstances, c.drawn ? 1 : 0) << c.where;
        EXPECT_EQ(stats.culledInstances, c.drawn ? 0 : 1) << c.where;
        EXPECT_EQ(stats.drawCalls, c.drawn ? 1 : 0) << c.where;
    }
    // The one half over the edge still shows its visible part.
    list.meshes.clear();
    addMesh(cube(), {3.0f, 0.0f, 3.0f});
    const PixelImage edge = render();
    // The instance count alone does not show that anything reached the picture, so this looks for
    // lit pixels in the last six columns.
    EXPECT_GT(countDifferent(edge, {90, 0, 96, 64}, kBlack, 8), 50);
}

TEST_F(GlBackendTest, BlocksLitPerVertexLookAsWhenLitPerPixel) {
    // Blocks of every skin at the ring's distance, lit by the key light alone: per vertex. A spot
    // light of no colour changes nothing in the maths but moves every mesh to per-pixel lighting.
    const BlockSkinRegistry& skins = BlockSkinRegistry::standard();
    list.view.background = {0.05f, 0.04f, 0.12f, 1.0f};
    list.view.fieldOfView = 40.0f;
    int i = 0;
    for (const BlockSkin& skin : skins.skins()) {
        for (int c = 0; c < 2; ++c, ++i) {
            const auto color = static_cast<BlockColor>((i * 5) % kBlockColorCount);
            // i % 8 picks one of eight directions from -25 to +25 degrees and the integer division
            // i / 8 picks the row. For i = 10 that is column 2 at about -10.7 degrees and row 1 at
            // height 0.
            const float angle = glm::radians(-25.0f + 50.0f * static_cast<float>(i % 8) / 7.0f);
            const glm::vec3 at(6.0f * std::sin(angle), (i / 8 - 1.0f) * 1.0f, 6.0f * std::cos(angle));
            keep.push_back(skin.mesh(color));
            // A turn by angle alone would point the block's local +Z away from the camera; the
            // added half turn points it back at the origin.
            list.meshes.push_back(
                {skin.mesh(color).get(), skin.kind(color),
                 glm::translate(glm::mat4(1.0f), at) *
                     glm::rotate(glm::mat4(1.0f), angle + glm::pi<float>(), glm::vec3(0, 1, 0)),
                 glm::vec4(1.0f)});
        }
    }
    const PixelImage perVertex = render(1, 192, 128);
    list.spot.enabled = true;
    list.spot.color = glm::vec3(0.0f);
    const PixelImage perPixel = render(1, 192, 128);
    testing::dumpIfAsked(perVertex, "lit_per_vertex");
    testing::dumpIfAsked(perPixel, "lit_per_pixel");
    int lit = 0, far = 0;
    double sum = 0.0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 192; ++x) {
            const glm::ivec3 a(glm::u8vec3(perVertex.at(x, y))), b(glm::u8vec3(perPixel.at(x, y)));
            const glm::ivec3 d = glm::abs(a - b);
            // The largest channel difference is the pixel's error, so a shift in one channel is
            // not averaged away by the other two.
            const int most = std::max({d.x, d.y, d.z});
            lit += std::max({b.x, b.y, b.z}) > 40;
            far += most > 24;
            sum += most;
        }
    // Guards the two checks below, since two black pictures would agree perfectly. The mean error
    // is then taken over the whole picture, and large errors must stay under one in 50 lit pixels:
    // with 5000 lit, 99 pass and 100 fail.
    EXPECT_GT(lit, 2000) << "the blocks are not in view";
    EXPECT_LT(sum / (192.0 * 128.0), 2.0);
    EXPECT_LT(far * 50, lit) << far << " pixels differ by more than 24 levels";
}

TEST_F(GlBackendTest, BlendedKindsMixWithWhatIsBehind) {
    MeshBuilder front;
    front.polygon({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0.0f, 0.0f, -1.0f});
    MeshPtr quad = front.build("quad");
    addMesh(cube({0, 0, 1, 1}), {0.0f, 0.0f, 6.0f});
    // Half-opaque red over the blue block gives 0.5 * 255, about 128, in both red and blue.
    addMesh(quad, {0.0f, 0.0f, 3.0f}, MaterialKind::Transparent, {1, 0, 0, 0.5f});
    const glm::vec3 mixed = meanColor(render(), {44, 28, 52, 36});
    EXPECT_NEAR(mixed.x, 128.0f, 6.0f);
    EXPECT_NEAR(mixed.z, 128.0f, 6.0f);

    // The quad was added last, so back() is the quad. Additive blending still scales its red by
    // alpha to about 128 but leaves the blue behind it at full strength.
    list.meshes.back().kind = MaterialKind::Additive;
    const glm::vec3 added = meanColor(render(), {44, 28, 52, 36});
    EXPECT_NEAR(added.x, 128.0f, 6.0f);
    EXPECT_GT(added.z, 250.0f);
}

TEST_F(GlBackendTest, ParticlesAndRibbonsAreOneCallEach) {
    list.billboards.push_back({{-0.8f, 0.0f, 3.0f}, 0.8f, {1.0f, 0.5f, 0.0f, 1.0f}});
    list.billboards.push_back({{0.8f, 0.0f, 3.0f}, 0.8f, {1.0f, 0.5f, 0.0f, 1.0f}});
    // Three vertices make one green triangle between y = -1 and y = -0.6. A unit at z = 3 spans
    // about 18.5 pixels, so the rows from 46 to 48 sampled below lie inside it.
    list.ribbons.push_back({{-1.0f, -1.0f, 3.0f}, {0, 1, 0, 1}});
    list.ribbons.push_back({{1.0f, -1.0f, 3.0f}, {0, 1, 0, 1}});
    list.ribbons.push_back({{0.0f, -0.6f, 3.0f}, {0, 1, 0, 1}});
    const PixelImage image = render();
    // One call for both billboards and one for the ribbon vertices.
    EXPECT_EQ(stats.drawCalls, 2);
    // Billboard centres are bright, their corners fade out (soft discs, not squares).
    const glm::vec3 left = meanColor(image, {32, 31, 35, 34});
    EXPECT_GT(left.x, 150.0f);
    // The tint has half as much green as red, and that ratio must survive however bright the disc
    // is at this spot.
    EXPECT_NEAR(left.y / left.x, 0.5f, 0.1f);
    EXPECT_GT(meanColor(image, {46, 46, 50, 49}).y, 200.0f) << "ribbon missing";
    EXPECT_LT(meanColor(image, {32, 31, 35, 34}).y, 0.6f * 255.0f) << "particles are not additive soft discs";
}

TEST_F(GlBackendTest, SpritesSampleTheGlyphAtlasAndItsSolidPatch) {
    // A solid quad (image) and the letter "L" side by side, as a camera-facing plane at z = 3.
    const GlyphAtlas& atlas = backend->atlas();
    const glm::vec4 white(1.0f);
    const glm::vec3 solid[4] = {
        {-1.6f, 0.5f, 3.0f}, {-0.6f, 0.5f, 3.0f}, {-0.6f, -0.5f, 3.0f}, {-1.6f, -0.5f, 3.0f}};
    // Passing the same UV as minimum and maximum makes the whole quad sample a single point of the
    // atlas, which turns a sprite into a plain coloured rectangle.
    list.addSprite(solid, atlas.solidUv(), atlas.solidUv(), white);
    const TextLayout text = atlas.layout("L", TextAlignment::Left);
    // Converts layout units to world units so that a length of bakedPixels() becomes 1.2 units.
    const float scale = 1.2f / atlas.bakedPixels();
    const glm::vec3 origin(0.2f, 0.6f, 3.0f);
    for (const GlyphQuad& q : text.quads) {
        // Corners go top left, top right, bottom right, bottom left, as in solid above; max.y is
        // the top because glyph quads have y pointing up.
        const glm::vec3 corners[4] = {
            origin + glm::vec3(q.min.x, q.max.y, 0) * scale, origin + glm::vec3(q.max.x, q.max.y, 0) * scale,
            origin + glm::vec3(q.max.x, q.min.y, 0) * scale, origin + glm::vec3(q.min.x, q.min.y, 0) * scale};
        list.addSprite(corners, q.uvMin, q.uvMax, white);
    }
    const PixelImage image = render(1, 128, 96);
    // The rectangle and the letter share the atlas texture, so they fit in one call.
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_GT(meanColor(image, {26, 40, 34, 56}).x, 250.0f) << "the solid patch is not solid";

    // Find the letter's box, then check the L's stem is on the left and its foot at the bottom.
    int x0 = 128, x1 = 0, y0 = 96, y1 = 0;
    // The box starts inside out and grows around each bright pixel, with x1 and y1 exclusive. The
    // scan starts at x = 64 to leave out the solid quad on the left.
    for (int y = 0; y < 96; ++y)
        for (int x = 64; x < 128; ++x)
            if (image.at(x, y).x > 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    // If no bright pixel was found, x1 - x0 is -128 and the test stops here. The minimum sizes
    // also keep the thirds taken below at least 2 pixels wide and 3 high.
    ASSERT_GT(x1 - x0, 6);
    ASSERT_GT(y1 - y0, 10);
    const int w = x1 - x0, h = y1 - y0;
    const float leftThird = meanColor(image, {x0, y0, x0 + w / 3, y1}).x;
    const float rightThird = meanColor(image, {x1 - w / 3, y0, x1, y1}).x;
    const float topThird = meanColor(image, {x0, y0, x1, y0 + h / 3}).x;
    const float bottomThird = meanColor(image, {x0, y1 - h / 3, x1, y1}).x;
    EXPECT_GT(leftThird, rightThird * 1.5f) << "text is mirrored left to right";
    EXPECT_GT(bottomThird, topThird * 1.2f) << "text is upside down";
}

TEST_F(GlBackendTest, MultisamplingSoftensEdges) {
    MeshBuilder builder;
    // The slanted sides cut through pixels; edges parallel to the pixel grid could fall between
    // pixels and show no difference.
    builder.polygon({{0, -1.2f, 0}, {1.2f, 0, 0}, {0, 1.2f, 0}, {-1.2f, 0, 0}}, {0.0f, 0.0f, -1.0f});
    addMesh(builder.build("diamond"), {0.0f, 0.0f, 4.0f});
    // Counts pixels that are neither nearly black nor nearly white. With one sample a pixel is
    // wholly in or out, giving 0; averaging four samples leaves edge pixels at about a quarter,
    // half or three quarters of white.
    auto partial = [](const PixelImage& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += image.at(x, y).x > 20 && image.at(x, y).x < 235;
        return n;
    };
    EXPECT_EQ(partial(render(1)), 0);
    EXPECT_GT(partial(render(4)), 40);
}

TEST(PixelImageTest, PngRoundTripKeepsPixelsAndRowOrder) {
    PixelImage image(5, 3);
    // The marked pixels sit in opposite corners with different colours, so flipped rows or columns
    // would move them, and the alpha of 128 shows that transparency is stored too.
    image.set(0, 0, {255, 0, 0, 255});
    image.set(4, 2, {0, 0, 255, 128});
    const std::string path =
        (std::filesystem::temp_directory_path() / "ringshot_render_roundtrip.png").string();
    std::string error;
    ASSERT_TRUE(image.writePng(path, &error)) << error;
    const PixelImage back = PixelImage::readPng(path);
    // Removed before the assertions, so a failed one does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_EQ(back.width, 5);
    ASSERT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, image.rgba);
}

// The parent folder does not exist, so both directions fail: writing returns false with a message
// that names the path, and reading gives an empty image.
TEST(PixelImageTest, UnwritablePathIsReportedNotThrown) {
    PixelImage image(2, 2);
    std::string error;
    EXPECT_FALSE(image.writePng("/nonexistent-folder/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
    EXPECT_TRUE(PixelImage::readPng("/nonexistent-folder/x.png").empty());
}

}  // namespace
}  // namespace ringshot::render
