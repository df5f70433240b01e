/*
 * Drives an animator in a world whose clock moves a quarter of a second per frame, so the pose
 * after any number of frames can be worked out by hand. Parameters select a state, and that
 * state's clip writes the node's transform while game time passes. The controller is shared
 * between an animator and its copies, while the parameter values are set through each animator.
 * The last test exercises state selection on bare controllers, without a world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/engine/World.h"

namespace ringshot {
namespace {

using Property = AnimationClip::Property;

// The first and last keys are equal, so the loop closes without a jump.
std::shared_ptr<const AnimationClip> pulse(float from, float to) {
    auto clip = std::make_shared<AnimationClip>();
    clip->key(Property::LocalScale, 0, vec3(from))
        .key(Property::LocalScale, 1, vec3(to))
        .key(Property::LocalScale, 2, vec3(from));
    return clip;
}

std::shared_ptr<const AnimationClip> slide(float x) {
    auto clip = std::make_shared<AnimationClip>();
    clip->key(Property::LocalPosition, 0, {0, 0, 0}).key(Property::LocalPosition, 1, {x, 0, 0});
    return clip;
}

// A title button: idle at rest, pulsing while "Active"; a hint model: "state" 0 presses, 1 swipes.
std::shared_ptr<const AnimatorController> buttonController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Active").addInteger("state").addFloat("blend", 0.5f);
    // A state without conditions is the fallback: it is taken only when no other state matches,
    // even though it is listed first here.
    controller->addState("Idle", nullptr);
    // A bool is compared as a number, with 1 for true. This state comes before Swipe, so it wins
    // when both match.
    controller->addState("Pulse", pulse(1, 2), {AnimatorController::when("Active", 1)});
    controller->addState("Swipe", slide(4), {AnimatorController::when("state", 1)});
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Debug::setEcho(false);
        // The log is shared by the tests, so it is emptied here; otherwise a message from an
        // earlier test could satisfy a contains check.
        Debug::clear();
        animator = GameObject::Create("button")->AddComponent<Animator>(buttonController());
    }
    ~AnimatorTest() override { Debug::setEcho(true); }

    Transform& node() { return *animator->transform(); }

    // Member initializers run before the constructor's body, so the world exists by the time the
    // button is created in it.
    World world{std::make_unique<FixedClock>(0.25)};
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndRejectWrongNames) {
    EXPECT_FALSE(animator->GetBool("Active"));
    EXPECT_EQ(animator->GetInteger("state"), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.5f);

    animator->SetBool("Active", true);
    animator->SetInteger("state", 2);
    animator->SetFloat("blend", 0.25f);
    EXPECT_TRUE(animator->GetBool("Active"));
    EXPECT_EQ(animator->GetInteger("state"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.25f);

    // Had this 0 been accepted, it would have turned Active off, which the next check would
    // notice.
    animator->SetInteger("Active", 0);
    EXPECT_TRUE(animator->GetBool("Active")) << "a value of the wrong type changes nothing";
    EXPECT_TRUE(Debug::contains("Animator: parameter 'Active' of button is not an int"));
    animator->SetBool("Missing", true);
    EXPECT_FALSE(animator->GetBool("Missing"));
    EXPECT_TRUE(Debug::contains("Animator: parameter 'Missing' does not exist on button"));
}

TEST_F(AnimatorTest, PlaysTheClipOfTheSelectedStateOnTheGameClock) {
    world.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(node().localScale(), vec3(1.0f)) << "a state without a clip drives nothing";

    animator->SetBool("Active", true);
    world.runFrame();  // enters Pulse at its start
    EXPECT_EQ(animator->currentStateName(), "Pulse");
    EXPECT_NEAR(node().localScale().x, 1.0f, 1e-5f);
    // The entering frame samples time 0, so two more frames reach 0.5 s, halfway from scale 1 to
    // 2.
    world.runFrames(2);
    EXPECT_NEAR(node().localScale().x, 1.5f, 1e-5f);
    world.runFrames(8);  // 2.5 s into a 2 s loop
    EXPECT_NEAR(node().localScale().x, 1.5f, 1e-5f);

    world.setTimeScale(0);
    world.runFrames(3);
    EXPECT_NEAR(node().localScale().x, 1.5f, 1e-5f) << "paused game time holds the pose";
    world.setTimeScale(1);

    // Active must be cleared as well, since Pulse would otherwise still be chosen ahead of Swipe.
    animator->SetBool("Active", false);
    animator->SetInteger("state", 1);
    // One frame enters Swipe at time 0 and two more add 0.5 s, which puts x at half of 4.
    world.runFrames(3);
    EXPECT_EQ(animator->currentStateName(), "Swipe");
    EXPECT_NEAR(node().localPosition().x, 2.0f, 1e-5f) << "a new state starts its clip from the beginning";
    EXPECT_DOUBLE_EQ(animator->stateTime(), 0.5);
}

// Sets the parameter from a step routine, as the title buttons do after their grow animation.
class Activator : public Component {
public:
    // Assigned by the test after the component is added; the routine reads it only after waiting a
    // frame.
    Animator* target = nullptr;
    void Start() override { StartCoroutine(work()); }
    Routine work() {
        co_await NextFrame();
        target->SetBool("Active", true);
    }
};

TEST_F(AnimatorTest, ChangeMadeInARoutineShowsInTheSameFrame) {
    animator->gameObject()->AddComponent<Activator>()->target = animator;
    world.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The routine resumes in this frame and sets the parameter. Pulse shows without a further
    // frame only if the animator picks its state after such routines have run.
    world.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Pulse");
}

TEST_F(AnimatorTest, CopiesKeepParametersAndDisabledAnimatorsHoldStill) {
    animator->SetBool("Active", true);
    GameObject* copy = Instantiate(animator->gameObject());
    Animator* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->GetBool("Active"));
    EXPECT_EQ(copied->controller(), animator->controller());

    // Both animators are now 0.5 s into Pulse, at scale 1.5. Two frames later the original has
    // reached 2, while the disabled copy must still be at 1.5.
    world.runFrames(3);
    copied->setEnabled(false);
    const vec3 held = copy->transform()->localScale();
    world.runFrames(2);
    EXPECT_EQ(copy->transform()->localScale(), held);
    EXPECT_NE(node().localScale(), held);
}

TEST(AnimatorController, PicksTheFirstMatchingStateElseTheFallback) {
    AnimatorController controller;
    controller.addInteger("state").addFloat("speed");
    controller.addState("Fast", nullptr, {{"speed", AnimatorController::Condition::Mode::Greater, 2}});
    controller.addState("Press", nullptr, {AnimatorController::when("state", 0)});
    controller.addState("Idle", nullptr);
    controller.addState("Swipe", nullptr, {AnimatorController::when("state", 1)});

    struct Case {
        float state, speed;
        const char* expected;
    };
    // State 1 with speed 3 matches both Fast and Swipe, and Fast is listed first. State 1 alone
    // selects Swipe although the fallback stands before it in the list.
    for (const Case& c : {Case{0, 0, "Press"}, Case{1, 0, "Swipe"}, Case{2, 0, "Idle"}, Case{1, 3, "Fast"}}) {
        // The values are given in the order in which the parameters were added: state, then speed.
        int index = controller.selectState({c.state, c.speed});
        ASSERT_GE(index, 0);
        EXPECT_EQ(controller.states()[static_cast<std::size_t>(index)].name, c.expected)
            << c.state << "," << c.speed;
    }

    AnimatorController noFallback;
    noFallback.addBool("Active").addState("On", nullptr, {AnimatorController::when("Active", 1)});
    // With no match and no fallback the result is -1, which is why the loop above checks the index
    // before using it.
    EXPECT_EQ(noFallback.selectState({0}), -1);
}

}  // namespace
}  // namespace ringshot
