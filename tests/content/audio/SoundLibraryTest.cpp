#include <gtest/gtest.h>

#include <cmath>

#include "content/audio/MusicComposer.h"
#include "content/audio/SoundLibrary.h"
#include "platform/audio/SignalMeasure.h"

namespace ringshot {
namespace {

TEST(SoundLibrary, EveryNamedSoundIsAudibleCleanAndCached) {
    for (std::string_view name : SoundLibrary::names()) {
        SCOPED_TRACE(name);
        auto clip = SoundLibrary::clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(SoundLibrary::clip(name), clip);
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 10.0f);
        std::span<const float> s = clip->samples();
        ASSERT_EQ(s.size(), clip->frames());
        EXPECT_GT(test::rms(s), 0.01f);
        EXPECT_LE(test::peak(s), 0.9f);  // headroom: nothing reaches the clip at full scale
        // No click where a one-shot stops (the wind loops, its seam is checked below).
        if (name != "WIND") {
            EXPECT_LT(std::abs(s.back()), 0.02f);
        }
    }
    EXPECT_EQ(SoundLibrary::clip("NO_SUCH_SOUND"), nullptr);
}

TEST(SoundLibrary, EffectSoundsDifferFromEachOther) {
    // Compare loudness envelopes, not samples: two sounds that only differ in noise would pass a
    // sample comparison while sounding the same.
    auto envelope = [](const AudioClip& clip) {
        std::vector<float> e;
        std::span<const float> s = clip.samples();
        const std::size_t window = 441;
        for (std::size_t i = 0; i + window <= s.size() && e.size() < 40; i += window)
            e.push_back(test::rms(s.subspan(i, window)));
        return e;
    };
    struct Signature {
        std::string_view name;
        float frequency;
        std::vector<float> envelope;
    };
    std::vector<Signature> signatures;
    for (std::string_view name : SoundLibrary::names()) {
        auto clip = SoundLibrary::clip(name);
        auto head = clip->samples().subspan(0, std::min<std::size_t>(clip->frames(), 4096));
        signatures.push_back(
            {name, test::dominantFrequency(head, clip->sampleRate(), 40, 4000, 20), envelope(*clip)});
    }
    for (std::size_t a = 0; a < signatures.size(); ++a) {
        for (std::size_t b = a + 1; b < signatures.size(); ++b) {
            const auto& ea = signatures[a].envelope;
            const auto& eb = signatures[b].envelope;
            float difference = std::abs(float(ea.size()) - float(eb.size()));
            for (std::size_t i = 0; i < std::min(ea.size(), eb.size()); ++i)
                difference += std::abs(ea[i] - eb[i]);
            EXPECT_TRUE(signatures[a].frequency != signatures[b].frequency || difference > 0.05f)
                << signatures[a].name << " sounds like " << signatures[b].name;
        }
    }
}

TEST(SoundLibrary, WindLoopHasNoSeam) {
    auto wind = SoundLibrary::clip("WIND");
    std::span<const float> s = wind->samples();
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

TEST(MusicComposer, TracksAreLongPlannedWithoutRenderingAndDeterministic) {
    for (int track = 0; track < SoundLibrary::musicTrackCount; ++track) {
        SCOPED_TRACE(track);
        auto clip = SoundLibrary::music(track);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(SoundLibrary::music(track), clip);
        // Longer than a strong player's game with the music's pitch raised near the end (215 s of play
        // take about 237 s of a track).
        EXPECT_GE(clip->length(), 240.0f);
        EXPECT_LE(clip->length(), 265.0f);
    }
    EXPECT_FALSE(MusicComposer::compose(1)->isGenerated()) << "planning a track must not render it";
    EXPECT_EQ(SoundLibrary::music(SoundLibrary::musicTrackCount), nullptr);
    EXPECT_EQ(SoundLibrary::music(-1), nullptr);

    // Short versions keep the test quick; the seed alone decides the notes.
    auto a = MusicComposer::compose(7, 12.0f);
    auto b = MusicComposer::compose(7, 12.0f);
    auto c = MusicComposer::compose(8, 12.0f);
    ASSERT_EQ(a->frames(), b->frames());
    EXPECT_TRUE(std::equal(a->samples().begin(), a->samples().end(), b->samples().begin()));
    const bool sameAsOtherSeed = a->frames() == c->frames() &&
                                 std::equal(a->samples().begin(), a->samples().end(), c->samples().begin());
    EXPECT_FALSE(sameAsOtherSeed);
}

TEST(MusicComposer, PreparedTracksHaveNoSilentStretch) {
    SoundLibrary::prepareMusic();
    SoundLibrary::prepareMusic();  // a second call neither restarts nor blocks
    for (int track = 0; track < SoundLibrary::musicTrackCount; ++track) {
        SCOPED_TRACE(track);
        auto clip = SoundLibrary::music(track);
        std::span<const float> s = clip->samples();  // waits for the background rendering
        EXPECT_TRUE(clip->isGenerated());
        EXPECT_LE(test::peak(s), 0.56f);  // mixed below the effects
        const std::size_t window = static_cast<std::size_t>(clip->sampleRate()) * 5;
        const std::size_t end = s.size() - static_cast<std::size_t>(clip->sampleRate()) * 3;
        for (std::size_t i = 0; i + window <= end; i += window) {
            SCOPED_TRACE(i / static_cast<std::size_t>(clip->sampleRate()));
            EXPECT_GT(test::rms(s.subspan(i, window)), 0.02f);
        }
    }
}

}  // namespace
}  // namespace ringshot
