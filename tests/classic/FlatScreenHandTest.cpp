// On a flat screen the mouse aims anywhere in the window: the held block must not hide the block aimed
// at, nor fill the window. What a part of the picture is is found by drawing it with and without it.
#include <functional>
#include <memory>

#include "ClassicFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace ringshot::classic::test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct ClassicFlatScreen : ClassicWorld {
    ClassicFlatScreen() { Camera::setFlatScreen(true); }
    ~ClassicFlatScreen() override { Camera::setFlatScreen(false); }

    // The pixels that change when `object`'s renderers are switched off.
    std::vector<bool> pixelsOf(Renderer& renderer, GameObject* object) {
        renderer.renderFrame(world);
        const render::PixelImage shown = renderer.readPixels();
        std::vector<MeshRenderer*> parts = object->GetComponentsInChildren<MeshRenderer>();
        for (MeshRenderer* part : parts) part->setEnabled(false);
        renderer.renderFrame(world);
        const render::PixelImage without = renderer.readPixels();
        for (MeshRenderer* part : parts) part->setEnabled(true);
        std::vector<bool> mask(shown.rgba.size() / 4);
        for (std::size_t i = 0; i < mask.size(); ++i)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(shown.rgba[i * 4 + c]) - int(without.rgba[i * 4 + c])) > 6) mask[i] = true;
        return mask;
    }
};

TEST_F(ClassicFlatScreen, TheHeldBlockKeepsClearOfTheAimedBlockAndSmall) {
    std::string error;
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(kWidth, kHeight, 1, &error);
    ASSERT_TRUE(renderer) << error;
    fill({"rmywcgbkrm", "mywcgbkrmy", "ywcgbkrmyw", "wcgbkrmywc", "cgbkrmywcg"});
    PuzzleBlock* held = holdColor(COLORTYPE::RED);
    renderer->renderFrame(world);  // the camera learns the picture's shape
    struct Aim {
        const char* name;
        int x, y;
    };
    // The view stays ahead; the mouse's ray aims low in front (where a block held below the middle of
    // the view hangs), in the middle, low to each side.
    aimAt(0, 2);
    const Aim aims[] = {{"low ahead", 0, 0}, {"ahead", 0, 2}, {"low right", 1, 0}, {"low left", 9, 0}};
    for (const Aim& a : aims) {
        SCOPED_TRACE(a.name);
        script.frame().setViewRay(eye, cellWorld(a.x, a.y) - eye);
        world.runFor(0.1);
        PuzzleBlock* aimed = at(a.x, a.y);
        ASSERT_NE(aimed, nullptr);
        const std::vector<bool> heldPixels = pixelsOf(*renderer, held->gameObject());
        const std::vector<bool> aimedPixels = pixelsOf(*renderer, aimed->gameObject());
        const std::vector<bool> markerPixels = pixelsOf(*renderer, ring.selectMarker);
        int heldCount = 0, covered = 0;
        for (std::size_t i = 0; i < heldPixels.size(); ++i) {
            heldCount += heldPixels[i];
            covered += heldPixels[i] && (aimedPixels[i] || markerPixels[i]);
        }
        EXPECT_GT(heldCount, 200) << "the held block is not in view";
        EXPECT_EQ(covered, 0) << "the held block covers the aimed block or its marker";
        EXPECT_LT(heldCount, kWidth * kHeight / 12) << "the held block fills the window";
    }
}

}  // namespace
}  // namespace ringshot::classic::test
