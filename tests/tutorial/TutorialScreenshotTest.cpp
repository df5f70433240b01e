// A picture of lesson 2 drawn off-screen after lesson 1 was played with the remote, checked where its
// parts must be: the gold frames of the two target markers around their cells (hollow, so the cells
// show through), the swipe hint and the right remote's model to the left, and the lesson's heading to
// the right, reading as its words the right way round.
//
// Screen places come from the camera's own pose and field of view (left-handed, +X right, +Y up, +Z
// forward), not from the renderer's matrices, so a mirrored or flipped picture fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TutorialRig.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePicture.h"
#include "platform/render/TextComparison.h"
#include "platform/render/TextMesh.h"

namespace ringshot {
namespace {

using render::PixelImage;
using test::TutorialRig;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

std::string picturePath(const std::string& name) {
    const char* folder = std::getenv("RINGSHOT_TEST_TMP");
    const std::filesystem::path base = folder ? folder : std::filesystem::temp_directory_path();
    return (base / ("ringshot_" + name + ".png")).string();
}

int maxDifference(const PixelImage& a, const PixelImage& b, int x, int y) {
    const glm::ivec3 d = glm::abs(glm::ivec3(glm::u8vec3(a.at(x, y))) - glm::ivec3(glm::u8vec3(b.at(x, y))));
    return std::max({d.x, d.y, d.z});
}

class LessonTwoPicture : public ::testing::Test {
protected:
    LessonTwoPicture() {
        rig.start();
        // Lesson 1, played: aim at the marked cells, shoot.
        auto ready = [&](const char* lesson, const char* hint) {
            PuzzleRTutorialSystem* board = PuzzleRTutorialSystem::instance();
            return rig.shown(lesson) && rig.shown(hint) && board && board->m_HandSet &&
                   !board->m_HandSet->isMoving();
        };
        EXPECT_TRUE(rig.until([&] { return ready("Lesson1", "TabAnimation"); }));
        rig.aimAtCell(-1, 2);
        rig.seconds(0.2);
        rig.pull();
        EXPECT_TRUE(rig.until([&] { return ready("Lesson2", "SlideAnimation"); }));
        // The remote held low and to the right, so the held piece rides out of the board's way.
        rig.raw().setHandPose(Hand::Right, TutorialRig::kHand, math::euler(28.0f, 38.0f, 0.0f));
        rig.seconds(1.0);
    }

    PixelImage draw(const std::string& name) {
        Renderer& renderer = render::testing::sharedRenderer(kWidth, kHeight);
        renderer.renderFrame(rig.world);
        PixelImage image = renderer.readPixels();
        render::testing::dumpIfAsked(image, "tutorial_" + name);
        return image;
    }
    // The same frame without an object.
    PixelImage drawWithout(GameObject& object, const std::string& name) {
        object.SetActive(false);
        PixelImage image = draw(name);
        object.SetActive(true);
        return image;
    }
    Camera& camera() const { return *Camera::main(); }
    // In front of the camera and inside the picture.
    bool toScreen(const vec3& world, vec2* pixel) const {
        return render::testing::toScreen(camera(), world, kWidth, kHeight, pixel) && pixel->x >= 0 &&
               pixel->y >= 0 && pixel->x < kWidth && pixel->y < kHeight;
    }
    // How many pixels of a world-space box's screen rectangle change when the object is hidden.
    int changedAround(const PixelImage& shown, const PixelImage& hidden, const vec3& centre, float halfSize) {
        vec2 lo, hi;
        if (!toScreen(centre - camera().transform()->right() * halfSize + vec3(0, halfSize, 0), &lo) ||
            !toScreen(centre + camera().transform()->right() * halfSize - vec3(0, halfSize, 0), &hi))
            return -1;
        int changed = 0;
        for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x)
                changed += maxDifference(shown, hidden, x, y) > 24;
        return changed;
    }

    TutorialRig rig;
};

TEST_F(LessonTwoPicture, ShowsTheMarkersTheSwipeHintTheRemoteAndTheReadableHeading) {
    PuzzleRTutorialSystem* board = PuzzleRTutorialSystem::instance();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->TargetList.size(), 2u);
    const PixelImage image = draw("lesson2");
    std::string error;
    EXPECT_TRUE(image.writePng(picturePath("tutorial_lesson2"), &error)) << error;

    {
        SCOPED_TRACE("markers");
        GameObject& markers = *board->ControllerRoot->gameObject();  // markers and the invisible targets
        const PixelImage without = drawWithout(markers, "lesson2_no_markers");
        for (const Ref<GameObject>& marker : board->TargetList) {
            Transform* node = marker->transform();
            // The frame's bars run 0.7 out from the middle of the marker (before its 0.6 scale).
            int gold = 0, bars = 0;
            for (const vec3 local :
                 {vec3(0, 0.7f, 0), vec3(0, -0.7f, 0), vec3(0.7f, 0, 0), vec3(-0.7f, 0, 0)}) {
                vec2 p;
                ASSERT_TRUE(toScreen(node->TransformPoint(local), &p));
                ++bars;
                const glm::vec3 c = render::testing::meanColor(
                    image, {int(p.x) - 1, int(p.y) - 1, int(p.x) + 2, int(p.y) + 2});
                gold += c.x > 170.0f && c.y > 110.0f && c.z < 0.7f * c.x &&
                        maxDifference(image, without, int(p.x), int(p.y)) > 40;
            }
            EXPECT_GE(gold, 3) << "of " << bars << " bars of the marker at " << node->position().y;
            // Hollow: the middle of an empty cell is the same with or without the marker.
            vec2 middle;
            ASSERT_TRUE(toScreen(node->position(), &middle));
            EXPECT_LE(maxDifference(image, without, int(middle.x), int(middle.y)), 24);
        }
    }
    {
        SCOPED_TRACE("hint and remote");
        GameObject* slide = rig.find("SlideAnimation");
        GameObject* remote = rig.find("LumoControllerR");
        ASSERT_TRUE(slide && remote);
        EXPECT_FALSE(rig.shown("LumoControllerL"));
        EXPECT_FALSE(rig.shown("TabAnimation"));
        const PixelImage noHint = drawWithout(*slide, "lesson2_no_hint");
        EXPECT_GT(changedAround(image, noHint, slide->transform()->position(), 0.3f), 300);
        vec2 p;
        ASSERT_TRUE(toScreen(slide->transform()->position(), &p));
        EXPECT_LT(p.x, kWidth / 3.0f);  // left of the board
        const PixelImage noRemote = drawWithout(*remote, "lesson2_no_remote");
        EXPECT_GT(changedAround(image, noRemote, remote->transform()->position(), 0.12f), 150);
    }
    {
        SCOPED_TRACE("heading");
        GameObject* words = rig.find("Instruction");
        ASSERT_TRUE(words);
        TextMesh* heading = words->transform()->Find("Heading")->gameObject()->GetComponent<TextMesh>();
        ASSERT_EQ(heading->text(), "2/6  TURN THE PIECE");
        vec2 p;
        ASSERT_TRUE(toScreen(heading->transform()->position(), &p));
        EXPECT_GT(p.x, kWidth * 2.0f / 3.0f);  // right of the board
        const PixelImage noHeading = drawWithout(*heading->gameObject(), "lesson2_no_heading");
        EXPECT_GT(changedAround(image, noHeading, heading->transform()->position(), 0.3f), 100);

        // Looked at straight through a narrow view, its glyphs compare with the words drawn directly.
        Transform* head = camera().transform();
        const float fieldOfView = camera().fieldOfView();
        head->LookAt(heading->transform()->position());
        camera().setFieldOfView(14.0f);
        const PixelImage close = draw("heading");
        const PixelImage closeWithout = drawWithout(*heading->gameObject(), "heading_off");
        camera().setFieldOfView(fieldOfView);
        head->setLocalRotation(math::kIdentity);

        const auto [right, mirror, wrong] =
            render::testing::readAs(render::testing::inkBetween(close, closeWithout), heading->text(),
                                    "3/6  MISSES COST LIFE", 120, 12);
        EXPECT_LT(right, 0.15f);
        EXPECT_LT(right * 1.5f, mirror) << right << " vs mirrored " << mirror;
        EXPECT_LT(right * 1.5f, wrong) << right << " vs another lesson's " << wrong;
    }
}

}  // namespace
}  // namespace ringshot
