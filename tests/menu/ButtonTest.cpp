/*
 * Drives the menu buttons directly, without input or rays, and checks how they show being pointed
 * at, pushed and released. The early tests call OverPoint, OnPush, OnRelease and OutPoint by hand
 * and run World frames in between, because movement and growth advance per frame while tints are
 * read at once. The typed tests run the same bodies for the title's and the result screen's
 * button. The last test goes through the Pointer calls instead, which also keep the pointed and
 * pressed state, drive the highlight and announce completed presses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/effects/EffectComfort.h"
#include "menu/ImageMenuButton.h"
#include "menu/PointableElement.h"
#include "menu/PointedHighlight.h"
#include "menu/ResultMenuButton.h"
#include "menu/TitleMenuButton.h"
#include "menu/TransformMenuButton.h"
#include "platform/animation/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"

namespace ringshot {
namespace {

// Length of one World frame in seconds. The wobble phases and growth steps expected below hold
// only while runFrame advances by this amount.
constexpr float kFrame = 1.0f / 72.0f;

// Compares each component by itself, so a failure shows which axis is off. It is reported at these
// lines, not at the caller's.
void expectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Buttons : public ::testing::Test {
protected:
    Buttons() { Debug::setEcho(false); }
    World world;
};

TEST_F(Buttons, ImageButtonTintsItsImageThroughThePress) {
    GameObject* object = GameObject::Create("button");
    auto* image = object->AddComponent<Image>();
    auto* button = object->AddComponent<ImageMenuButton>();
    int fired = 0;
    button->m_Action.add([&] { ++fired; });
    // Nobody handed the button an image: it has to find the one on its own object.
    ASSERT_EQ(button->img.get(), image);

    button->OverPoint();
    EXPECT_EQ(image->color(), button->Over);
    button->OnPush();
    EXPECT_EQ(image->color(), button->Pushed);
    button->OnRelease();
    EXPECT_EQ(image->color(), button->Over);
    EXPECT_EQ(fired, 1);
    // Leaving drops the push, so the release that follows must not raise the count again.
    button->OnPush();
    button->OutPoint();
    EXPECT_EQ(image->color(), button->Normal);
    button->OnRelease();
    EXPECT_EQ(fired, 1) << "the push was abandoned when the ray left";
}

TEST_F(Buttons, TransformButtonPopsWobblesAndDips) {
    GameObject* object = GameObject::Create("button");
    // A base away from the origin shows that offsets are added to the button's own position and do
    // not replace it.
    object->transform()->setLocalPosition({1.0f, 2.0f, 3.0f});
    auto* button = object->AddComponent<TransformMenuButton>();
    const vec3 base{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(button->basePosition, base);

    button->OverPoint();
    world.runFrame();
    expectNear(object->transform()->localPosition(), base + vec3(0, 0, 0.1f));
    // Then the wobble, one period per second, starting at phase 0.
    float t = 0.0f;
    // The pop is over by the first of these frames, as z is back at the base. Frame k is checked
    // at phase k / 72: k = 0 gives no offset, k = 18 is a quarter period and gives the full 0.1
    // along x.
    for (int frame = 0; frame < 30; ++frame) {
        world.runFrame();
        expectNear(object->transform()->localPosition(),
                   base + vec3(0.1f * std::sin(2 * math::kPi * t), 0, 0));
        t += kFrame;
    }
    // t has already moved past the last frame shown, hence t - kFrame, here 29/72 of a period. The
    // tilt is then 10 * sin(145 degrees), about 5.7 degrees. Comparing sines makes an angle read
    // back as 355 equal to -5.
    EXPECT_NEAR(std::sin(object->transform()->localEulerAngles().z * math::kDeg2Rad),
                std::sin(10.0f * std::sin(2 * math::kPi * (t - kFrame)) * math::kDeg2Rad), 1e-4f);

    button->OnPush();
    world.runFrames(3);
    // The push ends the wobble: the offset stays fixed and the rotation is exactly the identity
    // again.
    expectNear(object->transform()->localPosition(), base + vec3(0, -0.1f, 0.1f));
    EXPECT_EQ(object->transform()->localRotation(), quat(math::kIdentity));
    button->OnRelease();
    expectNear(object->transform()->localPosition(), base + vec3(0, -0.1f, 0.1f));  // stays pushed
    // No frame runs before the check, so OutPoint itself has to restore the position.
    button->OutPoint();
    expectNear(object->transform()->localPosition(), base);

    button->OverPoint();
    world.runFrames(5);
    object->SetActive(false);
    expectNear(object->transform()->localPosition(), base);  // put back when disabled
}

// Reduced effects: the pointed button still pops out, but wobbles a quarter as far.
TEST_F(Buttons, TransformButtonWobblesLessWithReducedEffects) {
    // The setting is static and outlives the fixture, so it is switched back at the end. The
    // checks in between do not leave the test early when they fail.
    EffectComfort::setReduced(true);
    GameObject* object = GameObject::Create("button");
    auto* button = object->AddComponent<TransformMenuButton>();
    button->OverPoint();
    world.runFrame();
    expectNear(object->transform()->localPosition(), vec3(0, 0, 0.1f));
    float most = 0.0f;
    // 72 frames cover a whole wobble period, so the peak at a quarter period is among them. A
    // factor of 0.25 makes that peak 0.025.
    for (int frame = 0; frame < 72; ++frame) {
        world.runFrame();
        most = std::max(most, std::fabs(object->transform()->localPosition().x));
    }
    EXPECT_NEAR(most, 0.1f * EffectComfort::kReducedFactor, 1e-3f);
    EffectComfort::setReduced(false);
}

// The title's and the result screen's buttons differ only in how far they grow and in the animation.
template <class Button>
struct GrowCase {
    static constexpr bool animates = std::is_same_v<Button, TitleMenuButton>;
};

// Builds a button whose moving part is a child object, so scale and position are read from move,
// not from the button's own object. Typed tests reach these members through this-> because the
// base class depends on the type parameter.
template <class Button>
class GrowingButton : public Buttons {
protected:
    GrowingButton() {
        GameObject* root = GameObject::Create("button");
        move = GameObject::Create("move", root->transform());
        move->transform()->setLocalPosition(base);
        button = root->AddComponent<Button>();
        button->m_MoveTransform = move->transform();
        // Discarded at compile time for a type that does not animate, so such a Button needs no
        // m_ActiveAnimator member.
        if constexpr (GrowCase<Button>::animates) {
            auto controller = std::make_shared<AnimatorController>();
            controller->addBool("Active");
            animator = move->AddComponent<Animator>(controller);
            button->m_ActiveAnimator = animator;
        }
        button->OnEnable();  // the moving part was set after the button woke
    }
    // Without an animator this is false, which is what the tests expect of a button that does not
    // animate.
    bool active() const { return animator && animator->GetBool("Active"); }
    float scale() const { return move->transform()->localScale().x; }

    const vec3 base{0.5f, 1.0f, 0.0f};
    GameObject* move = nullptr;
    Button* button = nullptr;
    Animator* animator = nullptr;
};

using GrowingButtons = ::testing::Types<TitleMenuButton, ResultMenuButton>;
TYPED_TEST_SUITE(GrowingButton, GrowingButtons);

TYPED_TEST(GrowingButton, GrowsAtTwoPerSecondWhilePointedAndShrinksBack) {
    const float target = TypeParam::kPointedScale;
    // Two frames of settling, then steps of 2/72 from 1 until the target is passed.
    const int growFrames = static_cast<int>(std::ceil((target - 1.0f) / (2.0f * kFrame)));
    this->button->OverPoint();
    this->world.runFrames(2);
    EXPECT_FLOAT_EQ(this->scale(), 1.0f);
    // One step short of the target the animation must still be off; it starts with the step that
    // reaches full size.
    this->world.runFrames(growFrames - 1);
    EXPECT_LT(this->scale(), target);
    EXPECT_FALSE(this->active());
    this->world.runFrame();
    EXPECT_FLOAT_EQ(this->scale(), target);
    EXPECT_EQ(this->active(), GrowCase<TypeParam>::animates);

    this->button->OutPoint();
    EXPECT_FALSE(this->active()) << "the animation stops at once";
    // Shrinking gets the same allowance as growing, two frames plus all the steps, and has to end
    // at exactly 1.
    this->world.runFrames(2 + growFrames);
    EXPECT_FLOAT_EQ(this->scale(), 1.0f);
    EXPECT_EQ(this->move->transform()->localPosition(), this->base);
}

TYPED_TEST(GrowingButton, DipsWhenPushedAndStaysUntilTheRayLeaves) {
    int fired = 0;
    this->button->m_Action.add([&] { ++fired; });
    this->button->OverPoint();
    this->world.runFrame();
    this->button->OnPush();
    this->world.runFrames(5);
    EXPECT_FLOAT_EQ(this->scale(), TypeParam::kPointedScale);
    expectNear(this->move->transform()->localPosition(), this->base + vec3(0, -0.1f, 0));
    // The release fires the action but does not lift the button again.
    this->button->OnRelease();
    EXPECT_EQ(fired, 1);
    expectNear(this->move->transform()->localPosition(), this->base + vec3(0, -0.1f, 0));
}

}  // namespace
}  // namespace ringshot

namespace ringshot {
namespace {

// Every button keeps whether the pointer is on it and whether a press on it is held, whatever its own
// operations do, glows accordingly, and announces a completed press once, before its action runs.
TEST(PointedState, TheStateFollowsThePointerAndACompletedPressIsAnnouncedOnce) {
    Debug::setEcho(false);
    World world;
    GameObject* object = GameObject::Create("Play");
    object->AddComponent<BoxCollider>()->size = vec3(0.6f, 0.2f, 0.04f);
    // The title's button overrides every operation without calling the base for pointing.
    auto* button = object->AddComponent<TitleMenuButton>();
    button->m_MoveTransform = GameObject::Create("Move", object->transform())->transform();
    std::vector<std::string> log;
    button->m_Action.add([&] { log.push_back("action"); });
    const auto handle = PointableElement::acted().add(
        [&](const PointableElement& element) { log.push_back("acted " + element.displayLabel()); });
    world.runFrame();
    const Transform* glowNode = object->transform()->Find("PointedHighlight");
    ASSERT_NE(glowNode, nullptr);
    const auto* glow = glowNode->GetComponent<MeshRenderer>();
    // Runs a frame before reading the state, so the glow checks that follow see the highlight as
    // updated for that state.
    const auto look = [&] {
        world.runFrame();
        return std::pair(button->isPointed(), button->isPressed());
    };

    EXPECT_EQ(look(), std::pair(false, false));
    EXPECT_FALSE(glow->enabled());
    button->PointerEnter();
    EXPECT_EQ(look(), std::pair(true, false));
    EXPECT_TRUE(glow->enabled());
    EXPECT_EQ(glow->sharedMaterial()->color(), PointedHighlight::kPointedGlow);
    button->PointerPush();
    EXPECT_EQ(look(), std::pair(true, true));
    EXPECT_EQ(glow->sharedMaterial()->color(), PointedHighlight::kPressedGlow);
    button->PointerRelease();
    EXPECT_EQ(look(), std::pair(true, false)) << "still under the pointer after the press";
    EXPECT_EQ(log, (std::vector<std::string>{"acted Play", "action"}));

    // A press abandoned by leaving is no press; a release without a push is none either.
    log.clear();
    button->PointerPush();
    button->PointerLeave();
    EXPECT_EQ(look(), std::pair(false, false));
    EXPECT_FALSE(glow->enabled());
    button->PointerEnter();
    button->PointerRelease();
    EXPECT_TRUE(log.empty());

    // An explicit label names it instead of its object.
    button->label = "Start";
    // The pointer is still on the button from the PointerEnter above, so a push and a release are
    // enough for a completed press.
    button->PointerPush();
    button->PointerRelease();
    EXPECT_EQ(log, (std::vector<std::string>{"acted Start", "action"}));
    // acted() is reached without an instance and the handler refers to the local log, so a handler
    // left registered would write to a destroyed vector on a later press.
    PointableElement::acted().remove(handle);
}

}  // namespace
}  // namespace ringshot
