// Pictures of the real scenes as a desktop window shows them (a flat screen: the screen-space display,
// the held piece aside), drawn off-screen at 1280 x 720 and 1920 x 1080. What a part of the picture is
// is found by drawing it twice, with and without that part: the pixels that change are its own.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainFlowScenes.h"
#include "app/Runtime.h"
#include "game/loop/PuzzleR.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/BaseRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"

namespace ringshot {
namespace {

using render::PixelImage;

struct Size {
    int width;
    int height;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}};
const vec3 kEyeInTracking{0.0f, 1.6f, 0.0f};  // tracking space is the world one eye height down

// Which pixels differ between two pictures of the same size.
std::vector<bool> difference(const PixelImage& a, const PixelImage& b, int tolerance = 6) {
    std::vector<bool> mask(static_cast<std::size_t>(a.width * a.height), false);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(a.at(x, y)) - glm::ivec4(b.at(x, y)));
            mask[static_cast<std::size_t>(y * a.width + x)] = std::max({d.x, d.y, d.z}) > tolerance;
        }
    return mask;
}

int count(const std::vector<bool>& mask) {
    return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

int overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] && b[i];
    return n;
}

std::vector<bool> either(std::vector<bool> a, const std::vector<bool>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = a[i] || b[i];
    return a;
}

// WCAG's relative luminance of an sRGB pixel.
float luminance(glm::u8vec4 p) {
    auto linear = [](std::uint8_t c) {
        const float s = static_cast<float>(c) / 255.0f;
        return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(p.x) + 0.7152f * linear(p.y) + 0.0722f * linear(p.z);
}

// Switches renderers (or canvases) off for one picture and back on after it.
class Hidden {
public:
    explicit Hidden(std::vector<Component*> parts) : parts_(std::move(parts)) {
        for (Component* part : parts_) {
            wasOn_.push_back(part->enabled());
            part->setEnabled(false);
        }
    }
    ~Hidden() {
        for (std::size_t i = 0; i < parts_.size(); ++i) parts_[i]->setEnabled(wasOn_[i]);
    }

private:
    std::vector<Component*> parts_;
    std::vector<bool> wasOn_;
};

std::vector<Component*> renderersBelow(Transform* root) {
    std::vector<Component*> parts;
    if (root)
        for (BaseRenderer* renderer : root->gameObject()->GetComponentsInChildren<BaseRenderer>())
            parts.push_back(renderer);
    return parts;
}

std::vector<Component*> join(std::vector<Component*> a, const std::vector<Component*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PresentationPicture : ::testing::Test {
    void SetUp() override {
        Debug::setEcho(false);
        Camera::setFlatScreen(true);
        registerMainFlowScenes(registry);
        Runtime::Options options;
        options.seed = 5;
        runtime = std::make_unique<Runtime>(options, registry);
        runtime->input().setBackend(&script);
        script.setActive(ControllerKind::RightTrackedRemote);
        aim(0.0f, 0.0f);
    }
    void TearDown() override {
        runtime->input().setBackend(nullptr);
        runtime.reset();
        Camera::setFlatScreen(false);
        Debug::setEcho(true);
    }

    // The pointer from the eye, turned by the given angles (degrees): the desktop's mouse ray. The hand
    // is drawn where it points from unless `drawnAt` (from the camera, in the world) says where.
    void aim(float pitch, float yaw, Hand hand = Hand::Right, std::optional<vec3> drawnAt = std::nullopt) {
        script.frame().setHandPose(hand, kEyeInTracking, math::euler(pitch, yaw, 0.0f));
        if (!drawnAt) return;
        const Transform* rig = named<Transform>("TrackingSpace");
        ASSERT_NE(rig, nullptr);
        const vec3 drawn = rig->InverseTransformPoint(Camera::main()->transform()->position() + *drawnAt);
        script.frame().setDrawnHandPose(hand, drawn, math::kIdentity);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->step();
    }
    void loadGame() {
        runtime->scenes().LoadScene("MainCamera", LoadSceneMode::Single);
        runtime->scenes().LoadScene("GameStage", LoadSceneMode::Additive);
        game = runtime->world().findObjectOfType<PuzzleR>();
        ASSERT_TRUE(game);
        frames(150);  // the opening lines are in and the first set is in the hand
        ASSERT_TRUE(game->m_HandSet);
    }
    PixelImage draw(Renderer& renderer) {
        renderer.renderFrame(runtime->world());
        return renderer.readPixels();
    }
    template <class T>
    T* named(const std::string& name) {
        for (T* part : runtime->world().findObjectsOfType<T>())
            if (part->gameObject()->name() == name) return part;
        return nullptr;
    }
    std::vector<Component*> litCells() {
        std::vector<Component*> lit;
        for (Component* cell : renderersBelow(game->ControllerRoot.get()))
            if (cell->enabled()) lit.push_back(cell);
        return lit;
    }
    // The held piece's pixels, and those of the aimed cells and the display it must keep clear of.
    struct HeldPicture {
        std::vector<bool> held;
        std::vector<bool> kept;
    };
    HeldPicture heldPicture(Renderer& pictures, Canvas* display) {
        const std::vector<Component*> held = renderersBelow(game->m_HandTransform.get());
        const std::vector<Component*> lit = litCells();
        EXPECT_FALSE(lit.empty()) << "nothing aimed at";
        PixelImage bare, withHeld, withLit, withDisplay;
        {
            Hidden off(join(join(held, lit), {display}));
            bare = draw(pictures);
        }
        {
            Hidden off(join(lit, {display}));
            withHeld = draw(pictures);
        }
        {
            Hidden off(join(held, {display}));
            withLit = draw(pictures);
        }
        {
            Hidden off(join(held, lit));
            withDisplay = draw(pictures);
        }
        return {difference(withHeld, bare), either(difference(withLit, bare), difference(withDisplay, bare))};
    }
    std::unique_ptr<Renderer> renderer(const Size& size) {
        std::string error;
        auto made = Renderer::createHeadless(size.width, size.height, 1, &error);
        EXPECT_TRUE(made) << error;
        return made;
    }

    SceneRegistry registry;
    ScriptedInput script;
    std::unique_ptr<Runtime> runtime;
    PuzzleR* game = nullptr;
};

TEST_F(PresentationPicture, TheScoreIsLargeAndClearOnTheScreen) {
    loadGame();
    Text* digits = named<Text>("SCOREValue");
    ASSERT_NE(digits, nullptr) << "no screen-space score";
    for (const Size& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        auto pictures = renderer(size);
        if (!pictures) return;
        const PixelImage shown = draw(*pictures);
        PixelImage without;
        {
            Hidden off({digits});
            without = draw(*pictures);
        }
        const std::vector<bool> mask = difference(shown, without);
        int top = size.height, bottom = -1, left = size.width, right = -1;
        float brightest = 0.0f;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (mask[static_cast<std::size_t>(y * size.width + x)]) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                    brightest = std::max(brightest, luminance(shown.at(x, y)));
                }
        ASSERT_GE(bottom, 0) << "the score is not drawn";
        EXPECT_GE(static_cast<float>(bottom - top + 1), 0.035f * static_cast<float>(size.height));
        // What is behind the digits: the picture without them, over the digits' box.
        float behind = 0.0f;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) behind = std::max(behind, luminance(without.at(x, y)));
        EXPECT_GE((brightest + 0.05f) / (behind + 0.05f), 4.5f);
        // In its corner (from the first picture on), clear of the middle, where the aim is.
        EXPECT_LT(left, size.width / 10);
        EXPECT_LT(right, size.width / 3);
        EXPECT_LT(bottom, size.height / 3);
    }
}

TEST_F(PresentationPicture, TheHeldPieceNeverCoversTheAimedCellsOrTheDisplay) {
    loadGame();
    Canvas* display = named<Canvas>("DesktopDisplay");
    ASSERT_NE(display, nullptr);
    struct Aim {
        float pitch, yaw;
    };
    // Straight ahead, and low to either side where the piece would rather be.
    const Aim aims[] = {{0.0f, 0.0f}, {18.0f, 32.0f}, {18.0f, -32.0f}, {-12.0f, 28.0f}};
    for (const Size& size : kSizes) {
        auto pictures = renderer(size);
        if (!pictures) return;
        for (const Aim& a : aims) {
            SCOPED_TRACE(testing::Message()
                         << size.width << "x" << size.height << " aim " << a.pitch << ", " << a.yaw);
            aim(a.pitch, a.yaw);
            frames(3);
            const HeldPicture picture = heldPicture(*pictures, display);
            EXPECT_GT(count(picture.held), 500) << "the held piece is not in view";
            EXPECT_EQ(overlap(picture.held, picture.kept), 0);
        }
    }
}

// The piece hangs where the hand that holds it is drawn (at the picture's edge nearest to it when the
// hand is out of view), still clear of the aim and the display.
TEST_F(PresentationPicture, TheHeldPieceHangsByTheHandThatHoldsIt) {
    loadGame();
    Canvas* display = named<Canvas>("DesktopDisplay");
    ASSERT_NE(display, nullptr);
    struct Case {
        const char* name;
        Hand hand;
        vec3 drawnAt;       // from the eye
        vec2 expectedSpot;  // where the piece's middle should be, in fractions of the picture (y down)
    };
    const Case cases[] = {
        {"right hand low beside the eye (the desktop's rest)",
         Hand::Right,
         {0.25f, -0.35f, 0.3f},
         {0.8f, 0.8f}},
        {"right hand raised to eye height", Hand::Right, {0.5f, 0.0f, 0.6f}, {0.85f, 0.5f}},
        {"left hand low", Hand::Left, {-0.25f, -0.35f, 0.3f}, {0.2f, 0.8f}},
    };
    for (const Size& size : kSizes) {
        auto pictures = renderer(size);
        if (!pictures) return;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " " << c.name);
            script.setActive(c.hand == Hand::Left ? ControllerKind::LeftTrackedRemote
                                                  : ControllerKind::RightTrackedRemote);
            aim(0.0f, 0.0f, c.hand, c.drawnAt);
            frames(3);
            const HeldPicture picture = heldPicture(*pictures, display);
            ASSERT_GT(count(picture.held), 500) << "the held piece is not in view";
            EXPECT_EQ(overlap(picture.held, picture.kept), 0);
            glm::dvec2 sum(0.0);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    if (picture.held[static_cast<std::size_t>(y * size.width + x)]) sum += glm::dvec2(x, y);
            const glm::dvec2 middle =
                sum / static_cast<double>(count(picture.held)) / glm::dvec2(size.width, size.height);
            EXPECT_NEAR(middle.x, c.expectedSpot.x, 0.12);
            EXPECT_NEAR(middle.y, c.expectedSpot.y, 0.12);
        }
    }
}

TEST_F(PresentationPicture, ThePauseShowsNothingOfTheGameAndFacesTheView) {
    loadGame();
    // The player looks 30 degrees to the right (the rig turned, as a recentre or seated play turns it).
    Transform* rig = named<Transform>("TrackingSpace");
    ASSERT_NE(rig, nullptr);
    rig->setRotation(math::euler(0.0f, 30.0f, 0.0f));
    aim(0.0f, 0.0f);
    frames(3);
    ASSERT_FALSE(litCells().empty());
    game->setIsPaused(true);
    frames(2);

    const Transform* eye = Camera::main()->transform();
    Transform* panel = named<Transform>("PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(math::angle(eye->forward(), panel->position() - eye->position()), 3.0f)
        << "the pause menu is not in front of the view";

    std::vector<Component*> game_parts =
        join(renderersBelow(game->m_HandTransform.get()), renderersBelow(game->ControllerRoot.get()));
    for (LineRenderer* laser : runtime->world().findObjectsOfType<LineRenderer>())
        game_parts.push_back(laser);
    Canvas* display = named<Canvas>("DesktopDisplay");
    ASSERT_NE(display, nullptr);
    // A square window too: the display's corner comes near to the menu in the middle.
    for (const Size& size : {kSizes[0], kSizes[1], Size{720, 720}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        auto pictures = renderer(size);
        if (!pictures) return;
        // A frame drawn at this size first: the layer follows the shape of the picture drawn last.
        draw(*pictures);
        frames(1);
        const PixelImage paused = draw(*pictures);
        PixelImage without, withoutMenu, withoutDisplay;
        {
            Hidden off(game_parts);
            without = draw(*pictures);
        }
        EXPECT_EQ(count(difference(paused, without, 0)), 0) << "the held piece, a laser or a lit cell shows";
        {
            Hidden off(renderersBelow(panel));
            withoutMenu = draw(*pictures);
        }
        {
            Hidden off({display});
            withoutDisplay = draw(*pictures);
        }
        const std::vector<bool> menu = difference(paused, withoutMenu);
        EXPECT_GT(count(menu), size.width * size.height / 20) << "the pause menu is not drawn";
        EXPECT_EQ(overlap(menu, difference(paused, withoutDisplay)), 0)
            << "the display covers the pause menu";
    }
    game->setIsPaused(false);
    frames(2);
    EXPECT_FALSE(litCells().empty()) << "the landing preview did not come back";
    bool heldShown = false;
    for (Component* part : renderersBelow(game->m_HandTransform.get()))
        heldShown = heldShown || part->enabled();
    EXPECT_TRUE(heldShown) << "the held piece did not come back";
}

TEST_F(PresentationPicture, TheInformationScreensFadeShowsOnTheSkyAndGoesAway) {
    runtime->scenes().LoadScene("MainCamera", LoadSceneMode::Single);
    runtime->scenes().LoadScene("Background", LoadSceneMode::Additive);
    runtime->scenes().LoadScene("TitleScene", LoadSceneMode::Additive);
    frames(60);
    const Size size = kSizes[0];
    auto pictures = renderer(size);
    if (!pictures) return;
    // The sky above the menu.
    const auto sky = [&](const PixelImage& picture) {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = size.height / 20; y < size.height / 10; ++y)
            for (int x = size.width * 2 / 5; x < size.width * 3 / 5; ++x, ++n)
                sum += glm::vec3(glm::u8vec3(picture.at(x, y)));
        return sum / static_cast<float>(n);
    };
    const glm::vec3 title = sky(draw(*pictures));

    runtime->scenes().LoadScene("InfoScene", LoadSceneMode::Additive);
    frames(12);  // about half of the fade
    const glm::vec3 fading = sky(draw(*pictures));
    frames(60);
    const glm::vec3 faded = sky(draw(*pictures));
    EXPECT_GT(glm::length(fading - title), 20.0f) << "the fade does not show";
    EXPECT_GT(glm::length(faded - title), glm::length(fading - title)) << "the fade does not go on";

    runtime->scenes().UnloadScene("InfoScene");
    frames(72);
    EXPECT_LT(glm::length(sky(draw(*pictures)) - title), 3.0f) << "the sky did not come back";
}

}  // namespace
}  // namespace ringshot
