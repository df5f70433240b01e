#include <gtest/gtest.h>

#include <set>

#include "game/effects/EffectManager.h"
#include "game/effects/EffectParticles.h"
#include "game/effects/EffectSounds.h"
#include "game/effects/Effector.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/particles/ParticleSystem.h"

namespace ringshot {
namespace {

TEST(EffectSounds, ClipsAreInEventOrderAndDistinct) {
    auto effects = EffectSounds::effector();
    ASSERT_EQ(effects.size(), static_cast<std::size_t>(Effector::EFFECT_EVENT::END));
    EXPECT_EQ(effects[static_cast<std::size_t>(Effector::EFFECT_EVENT::SHOT)], SoundLibrary::clip("SHOT"));
    EXPECT_EQ(effects[static_cast<std::size_t>(Effector::EFFECT_EVENT::MISSION1)], SoundLibrary::clip("MISSION1"));
    EXPECT_EQ(effects[static_cast<std::size_t>(Effector::EFFECT_EVENT::WRONG_ACTION)], SoundLibrary::clip("WRONG_ACTION"));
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

TEST(EffectParticles, EveryEventHasAShortBurstInTheGivenFrame) {
    Debug::setEcho(false);
    World world;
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
        manager->fireEffect(static_cast<EffectManager::EFFECT_EVENT>(i), vec3(0.0f, 0.0f, 6.0f));
        EXPECT_GT(ps->particleCount(), 5u);
    }
    const Color red = manager->ps[static_cast<std::size_t>(EffectManager::EFFECT_EVENT::BOMB_RED)]->startColor;
    EXPECT_GT(red.x, 2.0f * red.y);
    world.runFor(1.1);
    for (const auto& ps : manager->ps) EXPECT_FALSE(ps->IsAlive());
    Debug::setEcho(true);
}

} // namespace
} // namespace ringshot
