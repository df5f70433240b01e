/*
 * These tests drive single pose switches, and a group of them, through a world stepped frame by
 * frame, and compare the transforms with the stored poses. Panels are built inside a wake hold, so
 * the pose list is complete before they wake and take state 0. The poses expected in mid-change
 * come from the easing curve computed here, so the curve and its timing are checked together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menu/UIStateSwitch.h"
#include "menu/UISwitchGroup.h"
#include "platform/engine/World.h"

namespace ringshot {
namespace {

// Position, scale and Euler angles differ in every record, so a field left behind by a change
// cannot pass for the new one.
const TransformRecord kPoses[] = {
    {vec3(0.0f), vec3(1.0f), vec3(0.0f)},
    {vec3(2.0f, 1.0f, 0.0f), vec3(0.5f), vec3(0.0f, 90.0f, 0.0f)},
    {vec3(-2.0f, 0.0f, 4.0f), vec3(2.0f), vec3(0.0f, 0.0f, 45.0f)},
};

// The eased fraction of a change, frame by frame: three changes per second, sine in and out.
float eased(int frame) {
    // Frame 24 gives 3 * 24 / 72 = 1, the end of the change. Frame 6 gives 0.25, and (sin(-pi/4) +
    // 1) / 2 is about 0.146.
    const float timer = 3.0f * static_cast<float>(frame) / 72.0f;
    return std::clamp((std::sin((timer - 0.5f) * math::kPi) + 1.0f) * 0.5f, 0.0f, 1.0f);
}

void expectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Switches : public ::testing::Test {
protected:
    Switches() { Debug::setEcho(false); }

    UIStateSwitch* panel(const std::string& name) {
        WakeHold hold;  // the poses are scene data, there before it wakes
        world.openHold(hold);
        auto* made = GameObject::Create(name)->AddComponent<UIStateSwitch>();
        made->StateTransform.assign(std::begin(kPoses), std::end(kPoses));
        // This position is in none of the poses, so finding pose 0 afterwards proves that waking
        // wrote it.
        made->transform()->setLocalPosition(vec3(9.0f));
        world.closeHold(hold);
        world.release(hold);
        return made;
    }
    World world;
};

TEST_F(Switches, TakesStateZeroAtOnceWhenItWakes) {
    UIStateSwitch* p = panel("p");
    EXPECT_EQ(p->state(), 0);
    EXPECT_EQ(p->transform()->localPosition(), kPoses[0].position);
}

TEST_F(Switches, AChangeEasesOverAThirdOfASecond) {
    UIStateSwitch* p = panel("p");
    world.runFrame();
    // The target state is reported at once, but the transform keeps its old pose until a frame
    // runs.
    p->SetState(1);
    EXPECT_EQ(p->state(), 1);
    EXPECT_EQ(p->transform()->localPosition(), kPoses[0].position);
    for (int frame = 1; frame < 24; ++frame) {
        world.runFrame();
        SCOPED_TRACE(frame);
        const float r = eased(frame);
        expectNear(p->transform()->localPosition(), math::lerp(kPoses[0].position, kPoses[1].position, r));
        expectNear(p->transform()->localScale(), math::lerp(kPoses[0].scale, kPoses[1].scale, r));
    }
    EXPECT_LT(std::abs(eased(12) - 0.5f), 1e-5f) << "halfway in time is halfway in pose";
    world.runFrame();  // 24 frames of 1/72 s: the timer reaches 1
    EXPECT_EQ(p->transform()->localPosition(), kPoses[1].position);
    EXPECT_EQ(p->transform()->localScale(), kPoses[1].scale);
    expectNear(p->transform()->localEulerAngles(), kPoses[1].rotationEuler);
}

TEST_F(Switches, AnInterruptedChangeRestartsFromItsTargetsStoredPose) {
    UIStateSwitch* p = panel("p");
    p->SetState(1);
    // Six frames are a quarter of the change, where the eased fraction is only about 0.15. The
    // jump to pose 1 checked below is therefore clearly visible.
    world.runFrames(6);
    p->SetState(2);
    EXPECT_EQ(p->transform()->localPosition(), kPoses[1].position) << "not from where it was";
    world.runFrames(24);
    EXPECT_EQ(p->transform()->localPosition(), kPoses[2].position);
}

TEST_F(Switches, UnknownStatesAreIgnored) {
    UIStateSwitch* p = panel("p");
    p->SetState(7);
    p->SetState(-1);
    // Thirty frames outlast the 24 of a change, so one started by a bad index would have shown by
    // now.
    world.runFrames(30);
    EXPECT_EQ(p->state(), 0);
    EXPECT_EQ(p->transform()->localPosition(), kPoses[0].position);
}

TEST_F(Switches, AGroupSwitchesItsPanelsTogetherAndIgnoresItsCurrentState) {
    UIStateSwitch* first = panel("first");
    UIStateSwitch* second = panel("second");
    auto* group = GameObject::Create("group")->AddComponent<UISwitchGroup>();
    group->mUISwitchs = {first, second};
    world.runFrame();

    // A change from pose 0 to pose 0 would move nothing, so the number of routines is what shows
    // that none was started.
    const std::size_t routines = world.routineCount();
    group->SetState(0);
    EXPECT_EQ(world.routineCount(), routines) << "state 0 right after the start changes nothing";

    group->SetState(1);
    EXPECT_EQ(group->state(), 1);
    world.runFrames(10);
    const vec3 halfway = first->transform()->localPosition();
    group->SetState(1);  // the same state again must not restart the change
    world.runFrame();
    // Frame 11 of the running change is about 0.43 of the way. A restart would be at frame 1
    // instead, at about 0.004.
    expectNear(first->transform()->localPosition(),
               math::lerp(kPoses[0].position, kPoses[1].position, eased(11)));
    EXPECT_NE(first->transform()->localPosition(), halfway);
    world.runFrames(24);
    EXPECT_EQ(first->transform()->localPosition(), kPoses[1].position);
    EXPECT_EQ(second->transform()->localPosition(), kPoses[1].position);
}

}  // namespace
}  // namespace ringshot
