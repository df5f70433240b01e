/*
 * Checks how keyed curves are sampled onto transforms: blending between keys, looping or holding
 * past the ends, reaching child nodes by path, and keeping keys in order. The clips are built with
 * chained key calls and applied at a time passed straight in, so no frame has to run. The key
 * order test reads the stored curves instead.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/engine/World.h"

namespace ringshot {
namespace {

using Property = AnimationClip::Property;
using Wrap = AnimationClip::Wrap;

struct SampleCase {
    // This becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Wrap wrap;
    // Time since the clip began, before any wrapping; it may be negative or far past the end.
    float elapsed;
    float expectedX;
};

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, InterpolatesWrapsAndHolds) {
    World world;
    GameObject* node = GameObject::Create("node");
    AnimationClip clip(GetParam().wrap);
    // A slide out and back over two seconds.
    clip.key(Property::LocalPosition, 0, {0, 0, 0})
        .key(Property::LocalPosition, 1, {2, 5, 0})
        .key(Property::LocalPosition, 2, {0, 5, 0});
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);

    clip.apply(*node->transform(), GetParam().elapsed);
    EXPECT_NEAR(node->transform()->localPosition().x, GetParam().expectedX, 1e-5f);
}

// With a loop, 41.25 s leaves 1.25 s after twenty rounds of 2 s, a quarter of the way from x = 2
// back to 0, hence 1.5. With a hold, times outside the clip take the nearest end.
INSTANTIATE_TEST_SUITE_P(Cases, ClipSampling,
                         ::testing::Values(SampleCase{"Start", Wrap::Loop, 0.0f, 0.0f},
                                           SampleCase{"BetweenKeys", Wrap::Loop, 0.5f, 1.0f},
                                           SampleCase{"OnAKey", Wrap::Loop, 1.0f, 2.0f},
                                           SampleCase{"SecondSegment", Wrap::Loop, 1.5f, 1.0f},
                                           SampleCase{"LoopWrapsAround", Wrap::Loop, 2.5f, 1.0f},
                                           SampleCase{"ManyLoopsLater", Wrap::Loop, 41.25f, 1.5f},
                                           SampleCase{"HoldPlaysOnce", Wrap::Hold, 0.5f, 1.0f},
                                           SampleCase{"HoldKeepsTheEnd", Wrap::Hold, 7.0f, 0.0f},
                                           SampleCase{"BeforeStart", Wrap::Hold, -1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationClip, DrivesRotationScaleAndNodesBelowByPath) {
    World world;
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("Arm", root->transform());
    GameObject* hand = GameObject::Create("Hand", arm->transform());
    AnimationClip clip;
    // 0 and 360 degrees are the same orientation, so a blend of rotations would stand still.
    // Blending the angles themselves gives 90 at a quarter of a second.
    clip.key(Property::LocalEulerAngles, 0, {0, 0, 0}).key(Property::LocalEulerAngles, 1, {0, 360, 0});
    // The path is followed from the transform given to apply; a key without a path drives that
    // transform itself.
    clip.key(Property::LocalScale, 0, {1, 1, 1}, "Arm/Hand")
        .key(Property::LocalScale, 1, {3, 3, 3}, "Arm/Hand");
    clip.key(Property::LocalPosition, 0, {9, 9, 9}, "Arm/Missing");
    // This curve ends at 0.5 s while the clip lasts 1 s, so at 0.75 s it must hold its last key
    // and not loop on its own.
    clip.key(Property::LocalPosition, 0, {0, 0, 0}).key(Property::LocalPosition, 0.5f, {0, 1, 0});

    clip.apply(*root->transform(), 0.25f);
    EXPECT_NEAR(root->transform()->localEulerAngles().y, 90.0f, 1e-3f)
        << "Euler keys spin, not take the short way";
    EXPECT_NEAR(hand->transform()->localScale().x, 1.5f, 1e-5f);
    EXPECT_EQ(arm->transform()->localPosition(), vec3(0.0f)) << "a curve for a missing node changes nothing";

    clip.apply(*root->transform(), 0.75f);
    EXPECT_NEAR(root->transform()->localEulerAngles().y, 270.0f, 1e-3f);
    EXPECT_EQ(root->transform()->localPosition(), vec3(0, 1, 0))
        << "a curve shorter than the clip keeps its end";
}

TEST(AnimationClip, KeyAtTheSameTimeReplacesTheOldOne) {
    AnimationClip clip;
    clip.key(Property::LocalScale, 0.5f, {1, 1, 1})
        .key(Property::LocalScale, 0, {0, 0, 0})
        .key(Property::LocalScale, 0.5f, {4, 4, 4});
    // Keys for the same property and node share one curve. The size checks stop the test before
    // the indexing below could go out of range.
    ASSERT_EQ(clip.curves().size(), 1u);
    const auto& keys = clip.curves().front().keys;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].time, 0.0f) << "keys stay sorted by time";
    EXPECT_EQ(keys[1].value, vec3(4.0f));
}

}  // namespace
}  // namespace ringshot
