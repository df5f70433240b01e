/*
 * Checks the content behind the game's effects: the clip lists for the two sound players and the
 * music, and the particle systems built into an EffectManager. The sound test needs no world and
 * compares list entries, by index, with clips looked up by name. The particle tests build systems
 * under a board, then fire them or compare their colours and burst counts. Palette and reduced
 * effects are chosen before a build, whose systems are then measured against a set built under the
 * standard settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/audio/SoundLibrary.h"
#include "content/skins/BlockPalette.h"
#include "game/effects/EffectComfort.h"
#include "game/effects/EffectManager.h"
#include "game/effects/EffectParticles.h"
#include "game/effects/EffectSounds.h"
#include "game/effects/Effector.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Recorder.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/particles/ParticleSystem.h"

namespace ringshot {
namespace {

TEST(EffectSounds, ClipsAreInEventOrderAndDistinct) {
    auto effects = EffectSounds::effector();
    // Fatal on purpose: the lines below index the list by event and would read past the end of a
    // short one.
    ASSERT_EQ(effects.size(), static_cast<std::size_t>(Effector::EFFECT_EVENT::END));
    EXPECT_EQ(effects[static_cast<std::size_t>(Effector::EFFECT_EVENT::SHOT)], SoundLibrary::clip("SHOT"));
    EXPECT_EQ(effects[static_cast<std::size_t>(Effector::EFFECT_EVENT::MISSION1)],
              SoundLibrary::clip("MISSION1"));
    EXPECT_EQ(effects[static_cast<std::size_t>(Effector::EFFECT_EVENT::WRONG_ACTION)],
              SoundLibrary::clip("WRONG_ACTION"));
    // Holds raw pointers, so two events sharing a clip make the set smaller than the list. A
    // single null would still count as one distinct entry, which is why null is looked for
    // separately.
    std::set<const AudioClip*> distinct;
    for (const auto& clip : effects) distinct.insert(clip.get());
    EXPECT_EQ(distinct.size(), effects.size());
    EXPECT_EQ(distinct.count(nullptr), 0u);

    auto menu = EffectSounds::commonEffector();
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[1], SoundLibrary::clip("COMMON_BTN"));

    auto music = EffectSounds::music();
    ASSERT_EQ(music.size(), 3u);
    for (const auto& track : music) {
        ASSERT_NE(track, nullptr);
        EXPECT_GT(track->length(), 140.0f);
    }
}

// Keeps the log quiet and puts the palette and the reduced-effects choice back however a test ends, so a
// failed assertion cannot leave them changed for the tests after it.
class EffectParticlesTest : public ::testing::Test {
protected:
    // Runs even when a fatal assertion has returned early from a test body, which a reset at the
    // end of the body would not.
    ~EffectParticlesTest() override {
        EffectComfort::setReduced(false);
        BlockPalette::select(PaletteKind::Standard);
    }
    test::QuietWorld quiet;
    // Refers into quiet, so it has to be declared after it.
    World& world = quiet.world;
};

TEST_F(EffectParticlesTest, EveryEventHasAShortBurstInTheGivenFrame) {
    Transform* board = GameObject::Create("board")->transform();
    auto* manager = GameObject::Create("effects")->AddComponent<EffectManager>();
    EffectParticles::build(*manager, board);
    ASSERT_EQ(manager->ps.size(), static_cast<std::size_t>(EffectManager::EFFECT_EVENT::BOMB_BONUS) + 1);
    for (std::size_t i = 0; i < manager->ps.size(); ++i) {
        SCOPED_TRACE(i);
        ParticleSystem* ps = manager->ps[i].get();
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->transform()->parent(), board);
        EXPECT_FALSE(ps->looping);
        // The burst is emitted inside this call, so the particles can be counted without running a
        // frame.
        manager->fireEffect(static_cast<EffectManager::EFFECT_EVENT>(i), vec3(0.0f, 0.0f, 6.0f));
        EXPECT_GT(ps->particleCount(), 5u);
    }
    const Color red =
        manager->ps[static_cast<std::size_t>(EffectManager::EFFECT_EVENT::BOMB_RED)]->startColor;
    // Looser than an exact colour: 0.95 red against 0.15 green passes, since 0.95 is above 0.30.
    EXPECT_GT(red.x, 2.0f * red.y);
    world.runFor(1.1);
    for (const auto& ps : manager->ps) EXPECT_FALSE(ps->IsAlive());
}

// The six colour bursts take the palette's colours (the standard palette's being the game's own), and
// reduced effects make every burst a quarter of its particles.
TEST_F(EffectParticlesTest, ThePaletteColoursTheColourBurstsAndReducedEffectsThinThemOut) {
    Transform* board = GameObject::Create("board")->transform();
    auto* full = GameObject::Create("full")->AddComponent<EffectManager>();
    EffectParticles::build(*full, board);
    const auto at = [](const EffectManager& manager, EffectManager::EFFECT_EVENT event) {
        return manager.ps[static_cast<std::size_t>(event)].get();
    };
    // Copied by value here, so that it can still be compared after the palette has changed.
    const Color standardRed = at(*full, EffectManager::EFFECT_EVENT::BOMB_RED)->startColor;
    EXPECT_EQ(standardRed, Color(0.95f, 0.15f, 0.15f, 1.0f));
    EXPECT_EQ(at(*full, EffectManager::EFFECT_EVENT::BOMB_BLUE)->startColor, Color(0.2f, 0.4f, 1.0f, 1.0f));

    for (PaletteKind palette : {PaletteKind::RedGreenSafe, PaletteKind::HighContrast}) {
        SCOPED_TRACE(BlockPalette::name(palette));
        BlockPalette::select(palette);
        EffectComfort::setReduced(true);
        auto* reduced = GameObject::Create("reduced")->AddComponent<EffectManager>();
        EffectParticles::build(*reduced, board);
        for (int c = 0; c < 6; ++c) {
            // Relies on the colour events following BOMB_RED in the order of BlockColor: c = 0 is
            // BOMB_RED itself, paired with the first block colour.
            const auto event = static_cast<EffectManager::EFFECT_EVENT>(
                static_cast<int>(EffectManager::EFFECT_EVENT::BOMB_RED) + c);
            EXPECT_EQ(at(*reduced, event)->startColor,
                      BlockPalette::of(palette).burst(static_cast<BlockColor>(c)));
        }
        EXPECT_NE(at(*reduced, EffectManager::EFFECT_EVENT::BOMB_RED)->startColor, standardRed);
        for (std::size_t i = 0; i < full->ps.size(); ++i) {
            const int count = full->ps[i]->burstCount;
            // lround rounds halves away from zero, so a burst of 10 gives 2.5 and then 3, and the
            // floor of 1 keeps a tiny burst visible. The strict comparison below also means a full
            // burst needs at least 2 particles: 2 gives 0.5, rounded to 1, while 1 could not
            // shrink.
            EXPECT_EQ(reduced->ps[i]->burstCount, std::max(1, static_cast<int>(std::lround(count * 0.25f))))
                << i;
            EXPECT_LT(reduced->ps[i]->burstCount, count) << i;
        }
        EffectComfort::setReduced(false);
        BlockPalette::select(PaletteKind::Standard);
    }
}

}  // namespace
}  // namespace ringshot
