/*
 * Builds small worlds of game objects, draws them with a headless renderer and checks the result
 * at three levels: the pixels read back, the draw list the renderer gathered, and the counts in
 * its frame statistics. The fixture gives each test a fresh world with one tagged camera on a
 * black background, and frame() steps that world, draws it and reads the picture. The renderer
 * itself is shared by the whole program, so its size, its last picture and the global text scale
 * outlive a test and have to be set or restored. Only the material test needs neither a world nor
 * a renderer.
 */
#include <gtest/gtest.h>

#include "content/skins/BlockSkinRegistry.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/GpuTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextComparison.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#if __has_include("platform/particles/ParticleSystem.h")
#include "platform/particles/ParticleSystem.h"
// Set only when the particle header is found, so that the particle test further down is compiled
// together with the include it needs.
#define RINGSHOT_TEST_PARTICLES 1
#endif

namespace ringshot {
namespace {

using render::PixelImage;
using render::testing::countDifferent;
using render::testing::meanColor;
using render::testing::Region;
using render::testing::whole;

// Made once, on first use. A failure is recorded with ADD_FAILURE because the fatal ASSERT macros
// return without a value and cannot be used in a lambda that returns one.
Renderer& sharedRenderer() {
    static std::unique_ptr<Renderer> renderer = [] {
        std::string error;
        auto made = Renderer::createHeadless(128, 96, 1, &error);
        if (!made) ADD_FAILURE() << error;
        return made;
    }();
    return *renderer;
}

// Every caller gets the same mesh pointer. That is what lets the tint test expect two cubes in a
// single instanced call, so a test that edits vertices must build a mesh of its own.
MeshPtr unitCube() {
    static MeshPtr cube = [] {
        render::MeshBuilder builder;
        builder.box(vec3(0.0f), vec3(0.5f));
        return builder.build("cube");
    }();
    return cube;
}

// Objects made with GameObject::Create turn up in `world` without being passed to it, so tests
// create them and call frame(). The camera pointers are plain references to what the world holds.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::setEcho(false);
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->setTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        // Opaque black is what the tests compare against when they expect an empty picture.
        camera->setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        // Some tests resize the shared renderer, to 256 by 96 or 120 by 90 for example. The pixel
        // rectangles in the others hold only at 128 by 96, so the size is set again for each test.
        ASSERT_TRUE(sharedRenderer().resize(128, 96, 1));
    }
    void TearDown() override { Debug::setEcho(true); }

    // Each block gets a material of its own but the common mesh. The default kind is unlit and no
    // colour is set, so it shows plain white whatever the lights, which makes exact colour checks
    // possible.
    MeshRenderer* block(const vec3& at, MaterialKind kind = MaterialKind::Unlit) {
        GameObject* object = GameObject::Create("Block");
        object->transform()->setPosition(at);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->setMesh(unitCube());
        renderer->setSharedMaterial(std::make_shared<Material>(kind));
        return renderer;
    }

    // The world runs first, so that components have brought themselves up to date before they are
    // drawn. `stats` describes the latest call only and must be read before the next one.
    PixelImage frame() {
        world.runFrame();
        stats = sharedRenderer().renderFrame(world);
        return sharedRenderer().readPixels();
    }

    World world;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    render::FrameStats stats;
};

TEST_F(RendererTest, MainCameraIsTheTaggedEnabledOne) {
    GameObject* other = GameObject::Create("Other");
    // This camera has no tag. It is there to be passed over until the first one is disabled.
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    cameraObject->setTag("Untagged");
    EXPECT_EQ(Camera::main(), camera) << "without a tag the first camera serves";
    camera->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // An inactive object takes its camera out of the choice just as disabling the component does;
    // with none left the answer is null, not a stale pointer.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RendererTest, DrawsFromTheMainCameraWithItsBackground) {
    camera->setBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    block({0.0f, 0.0f, 4.0f});
    const PixelImage image = frame();
    // The rectangle is the 8 by 8 patch around the picture's centre at (64, 48). Red tells the
    // white block from the blue background, whose red is zero.
    EXPECT_GT(meanColor(image, {60, 44, 68, 52}).x, 250.0f);
    EXPECT_GT(meanColor(image, {0, 0, 8, 8}).z, 250.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 128.0f / 96.0f);

    // Turned away from the block, the camera sees only the background.
    cameraObject->transform()->setEulerAngles({0.0f, 180.0f, 0.0f});
    const PixelImage away = frame();
    EXPECT_EQ(countDifferent(away, whole(away), {0, 0, 255, 255}, 2), 0);
}

// A window at rest is not drawn again; whatever changes what a frame would show draws it anew, and a
// frame left undrawn leaves the last picture in place.
TEST_F(RendererTest, AnUnchangedFrameIsNotDrawnAgain) {
    Renderer& renderer = sharedRenderer();
    MeshRenderer* cube = block({0.0f, 0.0f, 4.0f});
    GameObject* label = GameObject::Create("Label");
    label->transform()->setPosition({0.0f, 0.6f, 3.0f});
    auto* text = label->AddComponent<TextMesh>();
    text->setText("12");
    text->setCharacterSize(0.05f);
    // The world is stepped before each query, so a step that alters nothing visible must not count
    // as a change.
    const auto draws = [&] {
        world.runFrame();
        return renderer.renderFrameIfChanged(world);
    };
    // The shared renderer may still hold the picture of an earlier test, so the first draw is
    // forced rather than left to the comparison.
    renderer.redrawNextFrame();
    ASSERT_TRUE(draws());
    const PixelImage drawn = renderer.readPixels();
    EXPECT_FALSE(draws());
    // Rules out an empty picture, with which the comparison on the next line would prove little.
    EXPECT_GT(countDifferent(drawn, whole(drawn), {0, 0, 0, 255}, 2), 0) << "the block is drawn";
    EXPECT_EQ(renderer.readPixels().rgba, drawn.rgba) << "a frame not drawn keeps the picture";

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases run in order on the same scene and their changes add up: the block stays hidden
    // once hidden, and the smaller framebuffer stays until the next test's SetUp. A case placed
    // after the hiding one cannot rely on the block being visible.
    const Case cases[] = {
        {"the block moved",
         [&] {
             cube->transform()->setPosition({0.1f, 0.0f, 4.0f});
         }},
        {"the camera turned",
         [&] {
             cameraObject->transform()->setEulerAngles({0.0f, 2.0f, 0.0f});
         }},
        {"the background changed",
         [&] {
             camera->setBackgroundColor({0.2f, 0.0f, 0.0f, 1.0f});
         }},
        {"the block's colour changed", [&] { cube->material()->setColor(Color(0.0f, 1.0f, 0.0f, 1.0f)); }},
        {"the mesh's vertices changed under the same pointer",
         [&] {
             // A separate mesh is built because the edit below would otherwise shrink the cube
             // that all the tests share. It is drawn until the picture is at rest, so that
             // swapping the mesh pointer is not the change being measured.
             render::MeshBuilder builder;
             builder.box(vec3(0.0f), vec3(0.5f));
             MeshPtr own = builder.build("own cube");
             cube->setMesh(own);
             ASSERT_TRUE(draws());
             ASSERT_FALSE(draws());
             for (MeshVertex& vertex : own->vertices) vertex.position *= 0.5f;
             // The pointer is the same as in the last frame, so this call is what tells the
             // renderer that the vertices differ.
             own->markChanged();
         }},
        {"the text changed", [&] { text->setText("13"); }},
        {"a glyph met for the first time", [&] { text->setText("13%"); }},
        {"the block was hidden", [&] { cube->setEnabled(false); }},
        {"the framebuffer was resized", [&] { ASSERT_TRUE(renderer.resize(120, 90, 1)); }},
        {"the picture was lost", [&] { renderer.redrawNextFrame(); }},
        {"a frame was drawn the plain way in between", [&] { renderer.renderFrame(world); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // One change must cause exactly one draw: the first query draws and the second, with
        // nothing altered in between, does not.
        EXPECT_TRUE(draws());
        EXPECT_FALSE(draws()) << "drawn again with nothing changed since";
    }
}

TEST_F(RendererTest, HiddenRenderersAndObjectsAreNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(MeshRenderer*)> hide;
    };
    const Case cases[] = {
        {"renderer disabled", [](MeshRenderer* r) { r->setEnabled(false); }},
        {"object inactive", [](MeshRenderer* r) { r->gameObject()->SetActive(false); }},
        {"parent inactive",
         [](MeshRenderer* r) {
             // The block itself stays active and enabled here; it must vanish only because an
             // object above it is inactive.
             GameObject* parent = GameObject::Create("Parent");
             r->transform()->SetParent(parent->transform());
             parent->SetActive(false);
         }},
        {"no mesh", [](MeshRenderer* r) { r->setMesh(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new block for each case, since some of the changes, such as the inactive parent, would
        // carry over to the next one.
        MeshRenderer* renderer = block({0.0f, 0.0f, 4.0f});
        c.hide(renderer);
        const PixelImage image = frame();
        EXPECT_EQ(countDifferent(image, whole(image), {0, 0, 0, 255}, 2), 0);
        Destroy(renderer->gameObject());
    }
}

TEST_F(RendererTest, MaterialInstancesTintOneRendererOnly) {
    auto shared = std::make_shared<Material>(MaterialKind::Unlit);
    MeshRenderer* left = block({-1.2f, 0.0f, 4.0f});
    MeshRenderer* right = block({1.2f, 0.0f, 4.0f});
    left->setSharedMaterial(shared);
    right->setSharedMaterial(shared);
    // Asking for material() gives this renderer a copy of its own, which then also takes the place
    // of the shared one in sharedMaterial(). The tint lands on the copy, so the other renderer
    // keeps its white.
    right->material()->SetColor("_TintColor", {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_NE(right->sharedMaterial(), shared.get());
    EXPECT_FALSE(shared->HasProperty("_TintColor"));
    const PixelImage image = frame();
    // The two patches mirror each other about the centre column 64. Green is the channel to watch:
    // white has it in full, while the red tint leaves none.
    EXPECT_GT(meanColor(image, {32, 44, 40, 52}).y, 250.0f) << "the shared material was tinted";
    const vec3 tinted = meanColor(image, {88, 44, 96, 52});
    EXPECT_GT(tinted.x, 250.0f);
    EXPECT_LT(tinted.y, 5.0f);
    // The tint travels with each instance. If it split the batch, this would be two calls.
    EXPECT_EQ(stats.drawCalls, 1) << "one mesh and one kind make one instanced call, whatever the tints";
}

// Both properties may be set at once, and the kind decides which wins: Lit prefers the plain
// colour, Additive prefers _TintColor. Each falls back to the other when its own is absent, and
// with neither set the tint is white.
TEST(MaterialTest, TintReadsThePropertyOfItsKind) {
    struct Case {
        MaterialKind kind;
        bool setColor;
        bool setTint;
        Color expected;
    };
    const Color color{1, 0, 0, 1}, tint{0, 1, 0, 1}, white{1, 1, 1, 1};
    const Case cases[] = {
        {MaterialKind::Lit, true, true, color},           {MaterialKind::Lit, false, true, tint},
        {MaterialKind::Additive, true, true, tint},       {MaterialKind::Additive, true, false, color},
        {MaterialKind::Transparent, false, false, white}, {MaterialKind::Glass, true, false, color},
    };
    for (const Case& c : cases) {
        Material material(c.kind);
        if (c.setColor) material.setColor(color);
        if (c.setTint) material.SetColor("_TintColor", tint);
        EXPECT_EQ(material.tint(), c.expected) << static_cast<int>(c.kind) << c.setColor << c.setTint;
    }
}

// The text plane is read looking along the object's +Z; the camera looks along +Z at it, so the
// rendered number must match the font's own drawing, not its mirror image.
TEST_F(RendererTest, TextMeshReadsLikeTheFontItself) {
    // Twice the usual width, which gives the four digits more room; the next test's SetUp puts the
    // size back.
    ASSERT_TRUE(sharedRenderer().resize(256, 96, 1));
    GameObject* object = GameObject::Create("Score");
    object->transform()->setPosition({0.0f, 0.0f, 3.0f});
    auto* text = object->AddComponent<TextMesh>();
    text->setText("2047");
    text->setAnchor(TextAnchor::MiddleCenter);
    text->setAlignment(TextAlignment::Center);
    text->setCharacterSize(0.08f);
    text->setFontSize(100);
    const PixelImage image = frame();
    render::testing::dumpIfAsked(image, "text_mesh");
    // Four glyphs from one atlas go out in one call.
    EXPECT_EQ(stats.drawCalls, 1);

    using namespace render::testing;
    // Both pictures are brought to the same 96 by 32 grid first, since the rendered text and the
    // font drawing differ in pixel size.
    const Coverage shown = normalised(inkOf(image, {0, 0, 0, 255}), 96, 32);
    const Coverage font = normalised(rasterizeWithStb("2047", 64.0f), 96, 32);
    const float same = meanDifference(shown, font);
    const float mirror = meanDifference(shown, mirrored(font));
    // The game shapes the text (kerning) and draws it from distance fields; stb draws plain advances
    // from the outline, so the two differ a little more than two bitmaps of one rasteriser would.
    EXPECT_LT(same, 0.15f);
    // The match has to be at least twice as good as with the mirror image: a difference of 0.1
    // passes only if the mirrored one is above 0.2. The fixed limit before it does not compare the
    // two directions.
    EXPECT_LT(same * 2.0f, mirror) << "the text is mirrored";
}

TEST_F(RendererTest, TextMeshAnchorPlacesTheBoxAroundTheOrigin) {
    struct Case {
        TextAnchor anchor;
        vec2 boxCentreSign;  // where the box centre lies from the origin: -1, 0 or +1 per axis
    };
    // The anchor names the point of the box that sits on the origin, so the box extends the
    // opposite way. With UpperLeft the text lies to the right and, as y points up, below: (1, -1).
    const Case cases[] = {{TextAnchor::UpperLeft, {1, -1}},
                          {TextAnchor::MiddleCenter, {0, 0}},
                          {TextAnchor::LowerRight, {-1, 1}},
                          {TextAnchor::MiddleLeft, {1, 0}},
                          {TextAnchor::UpperCenter, {0, -1}}};
    GameObject* object = GameObject::Create("Label");
    object->transform()->setPosition({0.0f, 0.0f, 5.0f});
    auto* text = object->AddComponent<TextMesh>();
    text->setText("HH");
    text->setCharacterSize(0.5f);
    for (const Case& c : cases) {
        text->setAnchor(c.anchor);
        frame();
        // The vertices are read from the draw list instead of the pixels, which gives positions in
        // world units, free of the camera's projection.
        const auto& sprites = sharedRenderer().drawList().sprites;
        ASSERT_FALSE(sprites.empty());
        // The object stands at x = y = 0, so the extents found here are already offsets from the
        // anchor.
        vec2 low(1e9f), high(-1e9f);
        for (const auto& v : sprites) {
            low = glm::min(low, vec2(v.position));
            high = glm::max(high, vec2(v.position));
        }
        const vec2 centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
        for (int axis = 0; axis < 2; ++axis) {
            SCOPED_TRACE(static_cast<int>(c.anchor) * 10 + axis);
            // The glyph quads do not fill the text box evenly, hence the wide margins. A centred
            // axis may be off by 35% of the half extent. On an anchored side the centre would
            // ideally be one half extent away, and 60% of it is required.
            if (c.boxCentreSign[axis] == 0)
                EXPECT_NEAR(centre[axis], 0.0f, half[axis] * 0.35f);
            else
                EXPECT_GT(centre[axis] * c.boxCentreSign[axis], half[axis] * 0.6f);
        }
        // Accepts anything from half a line height to a full one.
        EXPECT_NEAR(high.y - low.y, text->lineHeight() * 0.75f, text->lineHeight() * 0.25f)
            << "capitals fill most of a line";
    }
}

// The player's text size scales every 3-D text and canvas text about its own anchor; at 1 the sprites
// are exactly those of the text as made.
TEST_F(RendererTest, TheTextSizeScalesEveryTextAboutItsAnchor) {
    GameObject* object = GameObject::Create("Label");
    object->transform()->setPosition({0.0f, 0.0f, 5.0f});
    auto* text = object->AddComponent<TextMesh>();
    text->setText("HH");
    text->setCharacterSize(0.5f);
    text->setAnchor(TextAnchor::MiddleCenter);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->transform()->setPosition({0.0f, 0.0f, 4.0f});
    canvasObject->transform()->setLocalScale(vec3(0.01f));
    canvasObject->AddComponent<Canvas>();
    auto* label = GameObject::Create("UiLabel", canvasObject->transform())->AddComponent<Text>();
    label->setText("Hi");
    label->setFontSize(40);
    label->setAlignment(TextAnchor::MiddleCenter);
    // The bounds start inside out, so the first vertex replaces both of them.
    struct Box {
        vec2 low{1e9f}, high{-1e9f};
    };
    const auto boxes = [&] {
        frame();
        // Copied rather than referenced, because `before` has to survive two more frames to be
        // compared with `after`.
        std::vector<render::SpriteVertex> sprites = sharedRenderer().drawList().sprites;
        Box mesh, canvas;
        for (const auto& v : sprites) {
            // The 3-D text stands at z = 5 and the canvas at z = 4, so the depth halfway between
            // tells whose vertex it is.
            Box& box = v.position.z > 4.5f ? mesh : canvas;
            box.low = glm::min(box.low, vec2(v.position));
            box.high = glm::max(box.high, vec2(v.position));
        }
        return std::pair{std::move(sprites), std::pair{mesh, canvas}};
    };
    const auto [before, plain] = boxes();
    // The scale is global and not part of the world. Setting it back below serves the third
    // measurement, and it also keeps later tests from drawing enlarged text.
    Renderer::setTextScale(1.5f);
    const auto [scaledSprites, scaled] = boxes();
    Renderer::setTextScale(1.0f);
    const auto [after, restored] = boxes();
    // The first pair compares the 3-D text, the second the canvas text.
    for (const auto& [small, large] :
         {std::pair{plain.first, scaled.first}, std::pair{plain.second, scaled.second}}) {
        EXPECT_NEAR((large.high.y - large.low.y) / (small.high.y - small.low.y), 1.5f, 0.01f);
        EXPECT_NEAR((large.high.x - large.low.x) / (small.high.x - small.low.x), 1.5f, 0.01f);
        // Both texts are anchored at their middle, so growing must leave the centre where it was.
        // The small allowance covers glyphs whose own centre is slightly off the anchor, an offset
        // that grows with the scale.
        EXPECT_LT(glm::distance((large.high + large.low) * 0.5f, (small.high + small.low) * 0.5f), 0.02f)
            << "about the anchor";
    }
    // Checked first and fatally, so that the loop cannot index past the end of `after`. The
    // positions must then be equal to the bit, not just close.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(after[i].position, before[i].position) << i;
}

TEST_F(RendererTest, ScreenCanvasFillsTheViewAndImagesFillByAmount) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->setRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->setPlaneDistance(5.0f);
    // A match of 1 scales by height alone.
    canvasObject->AddComponent<CanvasScaler>()->setMatchWidthOrHeight(1.0f);
    GameObject* panel = GameObject::Create("Gauge", canvasObject->transform());
    auto* image = panel->AddComponent<Image>();
    image->setColor({0.0f, 1.0f, 0.0f, 1.0f});
    // The canvas takes its size from the view while a frame runs, so one frame has to pass before
    // size() is read and handed to the image.
    frame();
    ASSERT_NEAR(canvas->size().y, 600.0f, 0.01f) << "the height matches the reference resolution";
    image->setSize(canvas->size());

    const PixelImage full = frame();
    // The outermost pixel on each side is left out, since the image's edge falls there.
    EXPECT_EQ(countDifferent(full, {1, 1, 127, 95}, {0, 255, 0, 255}, 4), 0)
        << "the image does not fill the view";

    image->setFillAmount(0.5f);
    const PixelImage half = frame();
    // Half of 128 columns puts the edge at 64. Columns 62 to 65 are not checked, which leaves room
    // for rounding or blending at the edge.
    EXPECT_EQ(countDifferent(half, {2, 0, 62, 96}, {0, 255, 0, 255}, 4), 0);
    EXPECT_EQ(countDifferent(half, {66, 0, 128, 96}, {0, 0, 0, 255}, 4), 0);

    image->setFillMethod(Image::FillMethod::Vertical);
    image->setFillOrigin(Image::FillOrigin::End);
    image->setFillAmount(0.25f);
    const PixelImage top = frame();
    // A quarter of 96 rows is 24, and vertical filling from the end starts at the top, where row 0
    // is. Rows 1 to 21 must be green and rows from 26 on black, with the edge in the gap between.
    EXPECT_EQ(countDifferent(top, {0, 1, 128, 22}, {0, 255, 0, 255}, 4), 0);
    EXPECT_EQ(countDifferent(top, {0, 26, 128, 96}, {0, 0, 0, 255}, 4), 0);

    image->setEnabled(false);
    const PixelImage hidden = frame();
    EXPECT_EQ(countDifferent(hidden, whole(hidden), {0, 0, 0, 255}, 2), 0);
}

TEST_F(RendererTest, LaterCanvasElementsDrawOnTopAndUiTextShows) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->transform()->setPosition({0.0f, 0.0f, 4.0f});
    // One canvas unit is 0.01 world units, so the 200-unit square is 2 units wide in the world and
    // the 60-unit one 0.6.
    canvasObject->transform()->setLocalScale(vec3(0.01f));
    canvasObject->AddComponent<Canvas>();  // world space
    auto* back = GameObject::Create("Back", canvasObject->transform())->AddComponent<Image>();
    back->setColor({0.0f, 0.0f, 1.0f, 1.0f});
    back->setSize({200.0f, 200.0f});
    // Made after the back image under the same parent and at the same depth; that order alone puts
    // it on top.
    auto* front = GameObject::Create("Front", canvasObject->transform())->AddComponent<Image>();
    front->setColor({1.0f, 0.0f, 0.0f, 1.0f});
    front->setSize({60.0f, 60.0f});
    auto* label = GameObject::Create("Label", canvasObject->transform())->AddComponent<Text>();
    label->setText("Hi");
    label->setFontSize(40);
    label->setColor({1.0f, 1.0f, 1.0f, 1.0f});
    label->setSize({200.0f, 200.0f});
    label->setAlignment(TextAnchor::LowerLeft);
    const PixelImage image = frame();
    render::testing::dumpIfAsked(image, "world_canvas");
    EXPECT_GT(meanColor(image, {60, 44, 68, 52}).x, 250.0f) << "the later image is not on top";
    EXPECT_GT(meanColor(image, {46, 30, 54, 38}).z, 250.0f);
    // The text sits in the lower left of the blue square.
    EXPECT_GT(countDifferent(image, {38, 60, 60, 72}, {0, 0, 255, 255}, 40), 10);
    // The label is as large as the blue square, but its text is aligned to the lower left, so the
    // upper right must be untouched blue.
    EXPECT_EQ(countDifferent(image, {74, 30, 84, 40}, {0, 0, 255, 255}, 40), 0);
    // Images and text share one call, which also preserves the order in which they overlap.
    EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(RendererTest, LinesAndTrailsDrawRibbons) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2.0f, -1.0f, 4.0f}, {2.0f, -1.0f, 4.0f}});
    line->setStartWidth(0.3f);
    line->setEndWidth(0.3f);
    line->setStartColor({1, 0, 0, 1});
    line->setEndColor({1, 0, 0, 1});
    const PixelImage image = frame();
    EXPECT_GT(meanColor(image, {40, 68, 88, 70}).x, 240.0f);

    // Hidden so that only the trail can supply the pixels checked from here on.
    line->setEnabled(false);
    GameObject* mover = GameObject::Create("Mover");
    mover->transform()->setPosition({-1.5f, 1.0f, 4.0f});
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->setTime(0.5f);
    trail->setStartWidth(0.3f);
    trail->setEndWidth(0.3f);
    trail->setEndColor({1, 1, 1, 1});
    trail->material()->SetColor("_TintColor", {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f});
    // An additive material takes its tint from _TintColor. The tint has almost no blue, 4 of 255,
    // while an untinted trail would be white, so blue is what shows whether it was applied.
    trail->material()->setKind(MaterialKind::Additive);
    // A trail is made of the places its object has been, so it needs a frame at every step: ten
    // positions 0.3 apart, from x = -1.5 to 1.2.
    for (int i = 0; i < 10; ++i) {
        mover->transform()->setPosition({-1.5f + 0.3f * i, 1.0f, 4.0f});
        frame();
    }
    EXPECT_GE(trail->points().size(), 9u);
    const PixelImage trailed = frame();
    const vec3 seen = meanColor(trailed, {56, 24, 72, 28});
    EXPECT_GT(seen.x, 240.0f);
    EXPECT_LT(seen.z, 30.0f) << "the trail's material tint is ignored";

    // Standing still, the points run out after the trail's time.
    for (int i = 0; i < 72; ++i) world.runFrame();
    EXPECT_LE(trail->points().size(), 1u);
}

TEST_F(RendererTest, LightsFeedTheKeyLightAndTheSpot) {
    GameObject* sun = GameObject::Create("Sun");
    auto* key = sun->AddComponent<Light>();
    key->setType(Light::Type::Directional);
    key->setColor({1.0f, 0.5f, 0.25f, 1.0f});
    key->setIntensity(0.8f);
    // A light shines along its object's +Z; a quarter turn about x points that straight down,
    // which gives the direction y = -1 expected below.
    sun->transform()->setEulerAngles({90.0f, 0.0f, 0.0f});
    GameObject* lamp = GameObject::Create("Spot");
    lamp->transform()->setPosition({0.0f, 3.0f, 6.0f});
    lamp->transform()->LookAt({0.0f, 0.0f, 6.0f});
    // No type is set here, so the test also relies on a new light being a spot.
    auto* spot = lamp->AddComponent<Light>();
    spot->setSpotAngle(40.0f);
    spot->setRange(7.0f);
    frame();
    const render::DrawList& list = sharedRenderer().drawList();
    EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-4f);
    // Colour and intensity reach the draw list multiplied together: 1.0 * 0.8 = 0.8 for red and
    // 0.25 * 0.8 = 0.2 for blue.
    EXPECT_NEAR(list.light.color.x, 0.8f, 1e-4f);
    EXPECT_NEAR(list.light.color.z, 0.2f, 1e-4f);
    ASSERT_TRUE(list.spot.enabled);
    EXPECT_NEAR(list.spot.direction.y, -1.0f, 1e-4f);
    EXPECT_EQ(list.spot.position, vec3(0.0f, 3.0f, 6.0f));
    EXPECT_FLOAT_EQ(list.spot.spotAngle, 40.0f);
    spot->setEnabled(false);
    frame();
    // The draw list is gathered anew for each frame, so a disabled light leaves no spot behind
    // from the frame before.
    EXPECT_FALSE(sharedRenderer().drawList().spot.enabled);
}

#ifdef RINGSHOT_TEST_PARTICLES
TEST_F(RendererTest, LiveParticlesAreBillboards) {
    GameObject* object = GameObject::Create("Burst");
    object->transform()->setPosition({0.0f, 0.0f, 4.0f});
    auto* particles = object->AddComponent<ParticleSystem>();
    // Without speed the particles stay at the emitter, in the middle of the view, where the colour
    // is sampled.
    particles->startSpeed = 0.0f;
    particles->startSize = 0.6f;
    particles->startColor = {0.0f, 1.0f, 0.0f, 1.0f};
    particles->Emit(5);
    const PixelImage image = frame();
    // Compared with the system's own count after the frame, not with the 5 emitted, so the check
    // is one billboard per live particle.
    EXPECT_EQ(sharedRenderer().drawList().billboards.size(), particles->particleCount());
    EXPECT_GT(meanColor(image, {62, 46, 66, 50}).y, 150.0f);
}
#endif

TEST_F(RendererTest, RingOfEverySkinStaysWithinAFewDrawCalls) {
    const BlockSkinRegistry& skins = BlockSkinRegistry::standard();
    const BlockSkin& skin = skins.defaultSkin();
    // Forty columns 9 degrees apart close the full circle, and six rows make 240 blocks.
    // Subtracting 2.5 centres the rows on y = 0, from -2.375 to 2.375.
    for (int column = 0; column < 40; ++column)
        for (int row = 0; row < 6; ++row) {
            GameObject* object = GameObject::Create("Block");
            const float angle = static_cast<float>(column) * 9.0f;
            object->transform()->setPosition({6.0f * std::sin(angle * math::kDeg2Rad), (row - 2.5f) * 0.95f,
                                              6.0f * std::cos(angle * math::kDeg2Rad)});
            // At `angle` alone a block's +Z would point away from the middle; the half turn makes
            // it face the camera.
            object->transform()->setEulerAngles({0.0f, angle + 180.0f, 0.0f});
            auto* renderer = object->AddComponent<MeshRenderer>();
            // Two neighbouring columns share a colour and each row moves on by one, so the colours
            // are spread around the ring: column 5 in row 3 gives 2 + 3 = 5, taken modulo the
            // number of colours.
            const auto color = static_cast<BlockColor>((column / 2 + row) % kBlockColorCount);
            renderer->setMesh(skin.mesh(color));
            // Every block has a material object of its own, so the limit on calls below can hold
            // only if blocks are grouped by mesh and kind, not by material pointer.
            renderer->setSharedMaterial(std::make_shared<Material>(skin.kind(color)));
        }
    frame();
    // The camera stands in the ring's middle: what is behind it and to its sides is left out.
    EXPECT_EQ(stats.meshInstances + stats.culledInstances, 240);
    EXPECT_GT(stats.culledInstances, 100);
    EXPECT_GT(stats.meshInstances, 30);
    // The mesh and the kind depend only on the colour, so there is at most one call for each
    // colour, however many blocks are in view.
    EXPECT_LE(stats.drawCalls, kBlockColorCount);
}

}  // namespace
}  // namespace ringshot
