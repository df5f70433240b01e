/*
 * Checks the conversion from decibels to gain, the standard groups with their exposed volume
 * parameters, and how gains combine from a group up to the master. Parameters are set by name, and
 * a group's gain is then read back, so the link from name to group is tested too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioMixer.h"

namespace ringshot {
namespace {

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float db;
        float gain;
    };
    // The gain is 10^(dB / 20), so -20 gives 0.1. At -80 and below it is cut to exact silence,
    // while -79 still follows the formula.
    const Case cases[] = {
        {0.0f, 1.0f},        {-6.0206f, 0.5f},
        {-20.0f, 0.1f},      {6.0206f, 2.0f},
        {-79.0f, 1.122e-4f}, {-80.0f, 0.0f},
        {-144.0f, 0.0f},     {-std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        // The tolerance grows with the expected gain; a fixed one could let the tiny gain at -79
        // dB pass as zero.
        EXPECT_NEAR(AudioMixer::decibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f);
    }
    EXPECT_EQ(AudioMixer::decibelsToGain(-144.0f), 0.0f);
}

TEST(AudioMixer, StandardLayoutExposesTheSettingsParameters) {
    auto mixer = AudioMixer::makeStandard();
    AudioMixerGroup* music = mixer->findGroup("Music");
    AudioMixerGroup* sfx = mixer->findGroup("SFX");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(music->parent(), &mixer->master());
    EXPECT_EQ(sfx->parent(), &mixer->master());

    EXPECT_TRUE(mixer->setFloat("MusicVol", -6.0206f));
    EXPECT_TRUE(mixer->setFloat("SFXVol", -144.0f));
    EXPECT_NEAR(music->gain(), 0.5f, 1e-4f);
    EXPECT_EQ(sfx->gain(), 0.0f);
    EXPECT_FLOAT_EQ(*mixer->getFloat("MusicVol"), -6.0206f);
    EXPECT_FLOAT_EQ(*mixer->getFloat("SFXVol"), -144.0f);
}

TEST(AudioMixer, UnknownOrNonFiniteParametersChangeNothing) {
    auto mixer = AudioMixer::makeStandard();
    int changes = 0;
    mixer->setChangedCallback([&] { ++changes; });
    EXPECT_FALSE(mixer->setFloat("MasterVol", -10.0f));
    EXPECT_FALSE(mixer->getFloat("MasterVol").has_value());
    // A NaN must be refused without touching the stored 0 dB or calling the callback.
    EXPECT_FALSE(mixer->setFloat("MusicVol", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FLOAT_EQ(*mixer->getFloat("MusicVol"), 0.0f);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(mixer->setFloat("MusicVol", -3.0f));
    EXPECT_EQ(changes, 1);
}

TEST(AudioMixer, GainMultipliesDownTheParentChain) {
    AudioMixer mixer;
    AudioMixerGroup& bus = mixer.addGroup("Bus", mixer.master(), "BusVol");
    AudioMixerGroup& leaf = mixer.addGroup("Leaf", bus, "LeafVol");
    mixer.addGroup("Master", mixer.master());  // a duplicate name does not hide the real master
    ASSERT_TRUE(mixer.setFloat("BusVol", -20.0f));
    ASSERT_TRUE(mixer.setFloat("LeafVol", -6.0206f));
    // The bus gives 0.1 and the leaf 0.5, which multiply to 0.05.
    EXPECT_NEAR(leaf.gain(), 0.05f, 1e-5f);
    ASSERT_TRUE(mixer.setFloat("BusVol", -144.0f));
    EXPECT_EQ(leaf.gain(), 0.0f);
    EXPECT_EQ(mixer.findGroup("Master"), &mixer.master());
}

}  // namespace
}  // namespace ringshot
