#include <algorithm>
#include <cstdlib>
#include <memory>

#include "game/board/PuzzleRBlock.h"
#include "game/board/PuzzleRBlockSet.h"
#include "game/loop/PuzzleR.h"
#include "game/pointer/HandSetOriginTracker.h"
#include "game/pointer/HandTransformFollower.h"
#include "game/scenes/GameScenes.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/xr/VrFixture.h"
#include "support/TestWorld.h"

namespace ringshot::test {
namespace {

// The game's own "MainCamera" and "GameStage" scenes, played through the test headset.
struct VrGame : VrFixture {
    VrGame() {
        auto backend = std::make_unique<HeadlessAudioBackend>([this] { return world.time().unscaledTime; });
        audio = std::make_unique<AudioEngine>(std::move(backend));
        TestWorld::install(world, audio.get());
        registerGameScenes(registry);
        scenes = std::make_unique<SceneManager>(world, registry);
        scenes->LoadScene("MainCamera", LoadSceneMode::Additive);
        scenes->LoadScene("GameStage", LoadSceneMode::Additive);
        game = world.findObjectOfType<PuzzleR>();
    }
    ~VrGame() override {
        loop.reset();
        scenes.reset();
        TestWorld::install(world, static_cast<AudioEngine*>(nullptr));
    }

    int blocksOnBoard() const {
        int count = 0;
        for (int x = 0; x < game->m_Blocks.width(); ++x)
            for (int y = 0; y < game->m_Blocks.height(); ++y) count += game->m_Blocks(x, y) ? 1 : 0;
        return count;
    }

    std::unique_ptr<AudioEngine> audio;
    SceneRegistry registry;
    std::unique_ptr<SceneManager> scenes;
    PuzzleR* game = nullptr;
};

// Both eyes drawn in one pass show what one pass per eye shows: the same picture in the first eye
// (lighting then comes from between the eyes, so highlights may move by a shade) and the same centres.
TEST_F(VrGame, OnePassStereoShowsWhatTwoPassesShow) {
    ASSERT_TRUE(game);
    control->viewWidth = control->viewHeight = 160;
    ASSERT_TRUE(start());
    if (!eyes->onePassAvailable()) GTEST_SKIP() << "this driver cannot choose layers in a vertex shader";
    ASSERT_TRUE(runUntilFocused());
    passes(30);
    eyes->setCaptureMirror(true);
    struct Shot {
        render::PixelImage mirror;
        std::vector<std::uint32_t> centres;
        bool onePass = false;
    };
    const auto shoot = [&](VrEyeRenderer::StereoMode mode) {
        eyes->setStereoMode(mode);
        loop->frame([] {});  // the world held still: only the drawing differs
        return Shot{eyes->mirrorPicture(), control->frames.back().centreColors, eyes->lastFrameOnePass()};
    };
    const Shot two = shoot(VrEyeRenderer::StereoMode::TwoPasses);
    const Shot one = shoot(VrEyeRenderer::StereoMode::OnePassWherePossible);
    EXPECT_FALSE(two.onePass);
    EXPECT_TRUE(one.onePass);
    ASSERT_EQ(one.centres.size(), 2u);
    ASSERT_EQ(two.centres.size(), 2u);
    for (std::size_t eye = 0; eye < 2; ++eye)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(static_cast<int>((one.centres[eye] >> (8 * channel)) & 0xFF),
                        static_cast<int>((two.centres[eye] >> (8 * channel)) & 0xFF), 6)
                << "eye " << eye << " channel " << channel;
    ASSERT_EQ(one.mirror.width, two.mirror.width);
    ASSERT_EQ(one.mirror.height, two.mirror.height);
    ASSERT_FALSE(one.mirror.rgba.empty());
    std::size_t differing = 0;
    std::size_t lit = 0;
    for (std::size_t i = 0; i < one.mirror.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(static_cast<int>(one.mirror.rgba[i + c]) -
                                             static_cast<int>(two.mirror.rgba[i + c])));
        differing += worst > 24 ? 1 : 0;
        lit += (two.mirror.rgba[i] | two.mirror.rgba[i + 1] | two.mirror.rgba[i + 2]) != 0 ? 1 : 0;
    }
    const std::size_t pixels = one.mirror.rgba.size() / 4;
    EXPECT_GT(lit, pixels / 2);  // the scene is there to compare
    EXPECT_LT(differing, pixels / 100) << differing << " of " << pixels << " pixels differ";
}

TEST_F(VrGame, RemoteAimAndTriggerShootAPieceIntoTheRing) {
    ASSERT_TRUE(game);
    // The right remote beside and below the head, pointing straight ahead (OpenXR's -Z).
    control->aim[1] = {{0, 0, 0, 1}, {0.2f, -0.35f, -0.3f}};
    ASSERT_TRUE(start());
    ASSERT_TRUE(runUntilFocused());
    passes(40);
    ASSERT_EQ(input.activeController(), ControllerKind::RightTrackedRemote);
    // The pointer follows the remote (its tracking-space pose, which the game reads as world
    // coordinates) and its ray meets the ring ahead: the runtime's -Z is the engine's +Z.
    HandSetOriginTracker* tracker = HandSetOriginTracker::instance();
    ASSERT_TRUE(tracker);
    EXPECT_NEAR(glm::length(tracker->transform()->position() - vec3(0.2f, 1.6f - 0.35f, 0.3f)), 0.0f, 1e-3f);
    const vec3 aimed = HandTransformFollower::TargetedPosition;
    ASSERT_NE(aimed, vec3(0.0f)) << "the remote's ray meets the ring";
    EXPECT_NEAR(glm::length(vec2(aimed.x, aimed.z)), 6.0f, 0.6f);
    EXPECT_GT(aimed.z, 0.0f);

    // Aim the remote at a cell where the held set fits, as a player would.
    ASSERT_TRUE(game->m_HandSet);
    Ref<PuzzleRBlockSet> held = game->m_HandSet;
    PuzzleRBaseSystem::POSITION target{-1, -1};
    for (int x = 0; x < game->width() && target.x < 0; ++x)
        for (int y = 0; y + 1 < game->height() && target.x < 0; ++y) {
            bool fits = true;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    if (held->GetBlock(i, j) && game->m_Blocks((x + i) % game->width(), y + j)) fits = false;
            if (fits) target = {x, y};
        }
    ASSERT_GE(target.x, 0) << "the board has room for the set";
    for (int i = 0; i < 3; ++i) {
        const vec3 cell = game->BoardRoot->TransformPoint(game->_getGridPosition(target));
        const quat look = math::lookRotation(glm::normalize(cell - tracker->transform()->position()));
        control->aim[1].orientation = VrConventions::toRuntime({vec3(0.0f), look}).orientation;
        passes(1);
    }
    ASSERT_EQ(game->Selected.x, target.x);
    ASSERT_EQ(game->Selected.y, target.y);

    const int before = blocksOnBoard();
    const int hp = game->HP();
    control->inputs["/user/hand/right/input/trigger/click"] = 1;
    passes(2);
    control->inputs["/user/hand/right/input/trigger/click"] = 0;
    passes(40);  // the shot's 0.3 s and the hand-over
    EXPECT_FALSE(held) << "the trigger shot the held set";
    EXPECT_EQ(game->stats().shots, 1);
    EXPECT_EQ(game->stats().failedShots, 0);
    EXPECT_EQ(game->HP(), hp);
    EXPECT_GT(blocksOnBoard(), before) << "the set's blocks landed in the ring";
    EXPECT_TRUE(control->errors.empty()) << control->errors.front();
}

}  // namespace
}  // namespace ringshot::test
