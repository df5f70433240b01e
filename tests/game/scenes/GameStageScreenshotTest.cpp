// Pictures of "GameStage" (with "MainCamera") drawn off-screen, checked by pixel statistics: where the
// ring's blocks are on screen their colours show, the landing preview lights the aimed cells, the
// gauges show their fill from the left, and the score reads as its digits, the right way round.
//
// Screen places are worked out here from the camera's own pose and field of view (left-handed, +X to
// the right, +Y up, +Z forward), not with the renderer's GL matrices, so a mirrored or flipped picture
// fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "content/skins/BlockPalette.h"
#include "content/skins/BlockSkinRegistry.h"
#include "game/board/PuzzleControlButton.h"
#include "game/board/PuzzleRBlock.h"
#include "game/display/PuzzleGUI.h"
#include "game/display/TrackGaugeView.h"
#include "game/loop/PuzzleR.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePicture.h"
#include "platform/render/TextComparison.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneRegistry.h"

namespace ringshot {
namespace {

using COLORTYPE = PuzzleRBaseSystem::COLORTYPE;
using render::PixelImage;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kEyeHeight = 1.6f;
const vec3 kHand{0.25f, 1.25f, 0.3f};  // the right hand's resting place in tracking space

// The game with the counters the display shows reachable.
class ShotGame : public PuzzleR {
public:
    void setScore(int score) { _score = score; }
    void setTimer(float seconds) { _timer = seconds; }
    void setHP(int hp) { _hp = hp; }
};

struct GameStageScreenshotTest : ::testing::Test {
    // `look`: the blocks' look of the world's player, chosen before the scenes are built.
    explicit GameStageScreenshotTest(std::optional<BlockLook> look = std::nullopt) {
        Debug::setEcho(false);
        registerGameScenes(registry);
        registry.add("GameStage", [](SceneBuildContext& context) {
            buildGameStage(context, [](GameObject* board) { return board->AddComponent<ShotGame>(); });
        });
        Runtime::Options options;
        options.seed = 11;
        runtime = std::make_unique<Runtime>(options, registry);
        runtime->input().setBackend(&script);
        if (look) BlockSkinRegistry::applyLook(*look);
        runtime->scenes().LoadScene("MainCamera", LoadSceneMode::Single);
        runtime->scenes().LoadScene("GameStage", LoadSceneMode::Additive);
        game = runtime->world().findObjectOfType<ShotGame>();
    }
    ~GameStageScreenshotTest() override {
        runtime->input().setBackend(nullptr);
        runtime.reset();
    }

    // The right tracked remote at its resting place, turned by the given angles (degrees).
    void aimRemote(float pitch, float yaw) {
        script.frame().setActive(ControllerKind::RightTrackedRemote);
        script.setHandPose(Hand::Right, kHand, math::euler(pitch, yaw, 0.0f));
    }
    // The remote pointed at a world point (tracking space is the world moved down one eye height).
    void aimRemoteAt(const vec3& world) {
        const vec3 hand = kHand + vec3(0.0f, -kEyeHeight, 0.0f);
        script.frame().setActive(ControllerKind::RightTrackedRemote);
        script.setHandPose(Hand::Right, kHand, math::lookRotation(world - hand));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->step();
    }
    PixelImage draw(const std::string& name) {
        Renderer& renderer = render::testing::sharedRenderer(kWidth, kHeight);
        renderer.renderFrame(runtime->world());
        PixelImage image = renderer.readPixels();
        render::testing::dumpIfAsked(image, "gamestage_" + name);
        return image;
    }
    Camera& camera() { return *Camera::main(); }

    // Pixel position (top row 0) of a world point, and whether it is in front of the camera.
    bool toScreen(const vec3& world, vec2* pixel) {
        return render::testing::toScreen(camera(), world, kWidth, kHeight, pixel);
    }
    bool onScreen(const vec2& p, float margin) const {
        return p.x >= margin && p.y >= margin && p.x < kWidth - margin && p.y < kHeight - margin;
    }

    SceneRegistry registry;
    ScriptedInput script;
    std::unique_ptr<Runtime> runtime;
    ShotGame* game = nullptr;
};

glm::vec3 meanAround(const PixelImage& image, vec2 p, int radius) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    return render::testing::meanColor(image, {x - radius, y - radius, x + radius + 1, y + radius + 1});
}

// The block colour a lit, shaded pixel shows, or NONE when it is none of them.
COLORTYPE classify(const glm::vec3& c) {
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    if (hi - lo < 45.0f) {
        if (hi < 80.0f) return COLORTYPE::BLACK;
        if (lo > 150.0f) return COLORTYPE::WHITE;
        return COLORTYPE::NONE;
    }
    if (c.z >= hi - 1.0f) return COLORTYPE::BLUE;
    if (c.x >= hi - 1.0f) return c.y > 0.6f * c.x ? COLORTYPE::YELLOW : COLORTYPE::RED;
    return c.x > 0.6f * c.y ? COLORTYPE::YELLOW : COLORTYPE::GREEN;
}

TEST_F(GameStageScreenshotTest, RingShowsEachBlockColourWhereItsBlocksAre) {
    frames(100);  // the opening lines have flown in
    // A pattern that tells left from right and up from down: the colour steps by one to the right and
    // by two upward, through all six.
    int recoloured = 0;
    for (int x = 0; x < game->width(); ++x)
        for (int y = 0; y < game->height(); ++y)
            if (PuzzleRBlock* block = game->m_Blocks(x, y).get()) {
                block->ChangeColor(static_cast<COLORTYPE>(1 + (x + 2 * y) % 6));
                ++recoloured;
            }
    ASSERT_GT(recoloured, 60);
    const PixelImage image = draw("ring");

    int seen[8] = {}, matched[8] = {};
    for (int x = 0; x < game->width(); ++x)
        for (int y = 0; y < game->height(); ++y) {
            PuzzleRBlock* block = game->m_Blocks(x, y).get();
            vec2 p;
            if (!block || !toScreen(block->transform()->position(), &p) || !onScreen(p, 12.0f)) continue;
            const auto expected = static_cast<std::size_t>(block->Color());
            ++seen[expected];
            const COLORTYPE shown = classify(meanAround(image, p, 3));
            if (shown == block->Color()) ++matched[expected];
        }
    int allSeen = 0, allMatched = 0;
    for (int c = 1; c <= 6; ++c) {
        allSeen += seen[c];
        allMatched += matched[c];
        // The held set and the display in front hide a few blocks; the rest show their colour.
        EXPECT_GE(seen[c], 3) << "colour " << c;
        EXPECT_GE(matched[c] * 4, seen[c] * 3) << "colour " << c << ": " << matched[c] << " of " << seen[c];
    }
    EXPECT_GE(allSeen, 30);
    EXPECT_GE(allMatched * 10, allSeen * 9) << allMatched << " of " << allSeen;
}

// The aiming targets the landing preview lights now.
std::vector<MeshRenderer*> litCells(const PuzzleR& game) {
    std::vector<MeshRenderer*> lit;
    for (MeshRenderer* renderer : World::current().findObjectsOfType<MeshRenderer>())
        if (renderer->isActiveAndEnabled() &&
            renderer->sharedMaterial() == game.m_ControllerSelectedMaterial.get())
            lit.push_back(renderer);
    return lit;
}

bool emptyCell(const PuzzleR& game, int x, int y) {
    x = ((x % game.width()) + game.width()) % game.width();
    return y >= 0 && y < game.height() && !game.m_Blocks(x, y);
}

TEST_F(GameStageScreenshotTest, LandingPreviewLightsTheAimedCellsAndNothingElse) {
    frames(100);
    // Aim at cells near the middle of the view until the preview falls on an empty one, where no block
    // hides it.
    const vec3 forward = camera().transform()->forward();
    std::vector<std::pair<float, PuzzleControlButton*>> targets;
    for (PuzzleControlButton* button : runtime->world().findObjectsOfType<PuzzleControlButton>())
        if (const float facing = math::dot(math::normalize(button->transform()->position()), forward);
            facing > 0.85f)
            targets.emplace_back(-facing, button);
    std::sort(targets.begin(), targets.end());
    std::vector<MeshRenderer*> lit;
    auto showsAnEmptyCell = [&] {
        return std::any_of(lit.begin(), lit.end(), [&](MeshRenderer* cell) {
            const auto [x, y] = cell->GetComponent<PuzzleControlButton>()->position();
            return emptyCell(*game, x, y);
        });
    };
    for (const auto& [facing, target] : targets) {
        for (int i = 0; i < 12; ++i) {  // the board turns: the aim follows the cell
            aimRemoteAt(target->transform()->position());
            frames(1);
        }
        lit = litCells(*game);
        if (showsAnEmptyCell()) break;
    }
    ASSERT_TRUE(showsAnEmptyCell()) << "no aim in view lights an empty cell";
    const PixelImage shown = draw("preview");
    // The same frame with the preview off: only the lit cells' own squares may change.
    for (MeshRenderer* renderer : lit) renderer->setEnabled(false);
    const PixelImage hidden = draw("preview_off");
    for (MeshRenderer* renderer : lit) renderer->setEnabled(true);

    // Each cell's square on screen, from its corners (the aiming box is 0.9 by 0.92 across).
    struct Box {
        vec2 min{1e9f}, max{-1e9f};
    };
    std::vector<Box> boxes;
    int checked = 0;
    for (MeshRenderer* renderer : lit) {
        Box box;
        for (float sx : {-0.45f, 0.45f})
            for (float sy : {-0.46f, 0.46f}) {
                vec2 p;
                ASSERT_TRUE(toScreen(renderer->transform()->TransformPoint({sx, sy, 0.0f}), &p));
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
        boxes.push_back(box);
        const vec2 centre = (box.min + box.max) * 0.5f;
        const auto [x, y] = renderer->GetComponent<PuzzleControlButton>()->position();
        if (!onScreen(centre, 8.0f) || !emptyCell(*game, x, y)) continue;  // a block in the cell hides it
        ++checked;
        const glm::vec3 on = meanAround(shown, centre, 3), off = meanAround(hidden, centre, 3);
        // An additive pale cyan: every channel rises, blue at least as much as red.
        EXPECT_GT(on.x + on.y + on.z - off.x - off.y - off.z, 150.0f)
            << "cell at " << centre.x << ", " << centre.y;
        EXPECT_GE(on.z - off.z + 2.0f, on.x - off.x);
    }
    int changedOutside = 0, changedInside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const glm::ivec3 d =
                glm::abs(glm::ivec3(glm::u8vec3(shown.at(x, y))) - glm::ivec3(glm::u8vec3(hidden.at(x, y))));
            if (std::max({d.x, d.y, d.z}) <= 24) continue;
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
                return x >= b.min.x - 2 && x <= b.max.x + 2 && y >= b.min.y - 2 && y <= b.max.y + 2;
            });
            (inside ? changedInside : changedOutside)++;
        }
    EXPECT_GT(checked, 0);
    EXPECT_GT(changedInside, 200 * checked);
    EXPECT_EQ(changedOutside, 0);
}

// Aimed up and to the left, the held set follows the aim away from the display in the middle.
TEST_F(GameStageScreenshotTest, GaugesFillFromTheLeftInTheirColours) {
    aimRemote(-25.0f, -40.0f);
    frames(100);
    auto* gui = runtime->world().findObjectOfType<PuzzleGUI>();
    ASSERT_TRUE(gui);
    game->setTimer(0.6f * gui->TotalTime());
    game->setHP(static_cast<int>(std::lround(0.4f * gui->TotalComboTime())));
    frames(1);
    const PixelImage image = draw("gauges");

    struct Case {
        TrackGaugeView* gauge;
        float fill;
        COLORTYPE colour;  // the bar's hue family
    };
    const Case cases[] = {{gui->TimeGauge.get(), 0.6f, COLORTYPE::BLUE},
                          {gui->ComboTimeGauge.get(), 0.4f, COLORTYPE::RED}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.gauge && c.gauge->Bar);
        const Image& bar = *c.gauge->Bar;
        ASSERT_NEAR(bar.fillAmount(), c.fill, 0.03f);
        const vec2 size = bar.size();
        int filled = 0, filledRight = 0, empty = 0, emptyDark = 0;
        // Along the bar's middle line: the left part shows the bar, the right part the dark track.
        for (float t = 0.03f; t < 0.98f; t += 0.02f) {
            if (std::abs(t - c.fill) < 0.04f) continue;
            vec2 p;
            ASSERT_TRUE(toScreen(bar.transform()->TransformPoint({(t - 0.5f) * size.x, 0.0f, 0.0f}), &p));
            ASSERT_TRUE(onScreen(p, 2.0f));
            const glm::vec3 colour = meanAround(image, p, 0);
            if (t < c.fill) {
                ++filled;
                filledRight +=
                    classify(colour) == c.colour && std::max({colour.x, colour.y, colour.z}) > 200.0f;
            } else {
                ++empty;
                // The track lets a fifth of what is behind it through.
                emptyDark += std::max({colour.x, colour.y, colour.z}) < 100.0f;
            }
        }
        EXPECT_GE(filledRight * 10, filled * 9)
            << bar.gameObject()->name() << ": " << filledRight << " of " << filled;
        EXPECT_GE(emptyDark * 10, empty * 9)
            << bar.gameObject()->name() << ": " << emptyDark << " of " << empty;
    }
}

TEST_F(GameStageScreenshotTest, ScoreReadsAsItsDigitsTheRightWayRound) {
    aimRemote(-25.0f, -40.0f);
    frames(100);
    game->setScore(2047);
    frames(1);
    auto* gui = runtime->world().findObjectOfType<PuzzleGUI>();
    ASSERT_TRUE(gui && gui->ScoreView);
    ASSERT_EQ(gui->ScoreView->text(), "2047");

    // At the scene's own size the score is a few pixels high in a 640 x 360 picture; the head looks
    // straight at it through a narrow field of view to see its glyphs.
    Transform* head = camera().transform();
    const float fieldOfView = camera().fieldOfView();
    head->LookAt(gui->ScoreView->transform()->position());
    camera().setFieldOfView(6.0f);
    const PixelImage withText = draw("score");
    gui->ScoreView->gameObject()->SetActive(false);
    const PixelImage without = draw("score_off");
    gui->ScoreView->gameObject()->SetActive(true);
    camera().setFieldOfView(fieldOfView);

    const auto [right, mirror, wrong] =
        render::testing::readAs(render::testing::inkBetween(withText, without), "2047", "7402", 64, 20);
    EXPECT_LT(right, 0.12f);
    EXPECT_LT(right * 2.0f, mirror) << right << " vs mirrored " << mirror;
    EXPECT_LT(right * 2.0f, wrong) << right << " vs 7402 " << wrong;
}

// A game drawn in each palette with the symbols on (written as ringshot_gamestage_<palette>.png in
// RINGSHOT_TEST_TMP or the temporary folder): the ring's blocks show the palette's colours, each carries
// a symbol in its middle, and the landing preview takes the palette's highlight.
TEST(GameStagePaletteScreenshot, EveryPaletteColoursTheRingAndTheBlocksCarryTheirSymbols) {
    const std::filesystem::path folder = std::getenv("RINGSHOT_TEST_TMP")
                                             ? std::getenv("RINGSHOT_TEST_TMP")
                                             : std::filesystem::temp_directory_path();
    for (PaletteKind palette : {PaletteKind::Standard, PaletteKind::RedGreenSafe, PaletteKind::BlueYellowSafe,
                                PaletteKind::HighContrast}) {
        const BlockPalette& colours = BlockPalette::of(palette);
        SCOPED_TRACE(BlockPalette::name(palette));
        struct Stage : GameStageScreenshotTest {
            explicit Stage(BlockLook look) : GameStageScreenshotTest(look) {}
            void TestBody() override {}
        } stage(BlockLook{palette, true});
        stage.frames(100);
        ShotGame& game = *stage.game;
        EXPECT_EQ(game.m_ControllerSelectedMaterial->color(), colours.highlight);
        for (int x = 0; x < game.width(); ++x)
            for (int y = 0; y < game.height(); ++y)
                if (PuzzleRBlock* block = game.m_Blocks(x, y).get())
                    block->ChangeColor(static_cast<COLORTYPE>(1 + (x + 2 * y) % 6));
        const PixelImage image = stage.draw(std::string(BlockPalette::name(palette)));
        std::string error;
        EXPECT_TRUE(image.writePng(
            (folder / ("ringshot_gamestage_" + std::string(BlockPalette::name(palette)) + ".png")).string(),
            &error))
            << error;

        // The palette colour a shaded pixel is nearest to, allowing for the light's brightness.
        const auto nearest = [&](const glm::vec3& seen) {
            int best = -1;
            float bestDistance = 1e9f;
            for (int c = 0; c < 6; ++c) {
                const glm::vec3 base = glm::vec3(colours.block(static_cast<BlockColor>(c))) * 255.0f;
                const float k =
                    std::clamp(glm::dot(seen, base) / std::max(glm::dot(base, base), 1.0f), 0.5f, 1.5f);
                const float d = glm::distance(seen, base * k);
                if (d < bestDistance) bestDistance = d, best = c;
            }
            return best;
        };
        int seen = 0, matched = 0, marked = 0;
        for (int x = 0; x < game.width(); ++x)
            for (int y = 0; y < game.height(); ++y) {
                PuzzleRBlock* block = game.m_Blocks(x, y).get();
                vec2 p;
                if (!block || !stage.toScreen(block->transform()->position(), &p) ||
                    !stage.onScreen(p, 24.0f))
                    continue;
                ++seen;
                // The body above the symbol, and the symbol's middle: some of it must stand apart.
                const glm::vec3 body = meanAround(image, p + vec2(-11.0f, -11.0f), 1);
                matched += nearest(body) == static_cast<int>(block->Color()) - 1;
                bool ink = false;
                for (int dy = -4; dy <= 4 && !ink; ++dy)
                    for (int dx = -4; dx <= 4 && !ink; ++dx) {
                        const glm::vec3 c = glm::vec3(
                            glm::u8vec3(image.at(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy)));
                        ink = glm::distance(c, body) > 90.0f;
                    }
                marked += ink;
            }
        EXPECT_GE(seen, 30);
        EXPECT_GE(matched * 10, seen * 8) << matched << " of " << seen << " in the palette's colour";
        EXPECT_GE(marked * 10, seen * 8) << marked << " of " << seen << " with a symbol";
    }
    BlockSkinRegistry::applyLook({});
}

}  // namespace
}  // namespace ringshot
