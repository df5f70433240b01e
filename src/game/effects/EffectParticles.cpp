/*
 * Creates one particle system per effect event from a table of looks and hands them to the
 * manager. The table's row number, the event's number and the index in the manager's list are all
 * the same, so a new event needs its row at the matching place.
 */
#include "game/effects/EffectParticles.h"

#include <array>
#include <string>

#include "content/skins/BlockPalette.h"
#include "game/effects/EffectComfort.h"
#include "game/effects/EffectManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"

namespace ringshot {

namespace {

// One row of the table. Rows that leave out endSize get a factor of 1.
struct Look {
    const char* name;
    int count;
    float speed;
    float lifetime;
    float size;
    float gravity;  // negative: drifts upward
    Color color;
    float endSize = 1.0f;
};

const Color white(1.0f, 1.0f, 1.0f, 1.0f);

// In EffectManager::EFFECT_EVENT order. The six block colours' bursts take their colour from the palette.
const std::array<Look, 17> looks{{
    {"SPARK_BLOCK", 16, 4.5f, 0.3f, 0.05f, 0.0f, Color(1.0f, 0.95f, 0.7f, 1.0f)},
    {"POP_BLOCK_SMALL", 12, 2.5f, 0.4f, 0.1f, 0.0f, white, 0.4f},
    {"POP_BLOCK_NORMAL", 20, 3.5f, 0.5f, 0.14f, 0.0f, white, 0.4f},
    {"PAINT_SMALL", 16, 2.5f, 0.6f, 0.12f, 0.5f, white},
    {"PAINT_BIG", 30, 4.0f, 0.7f, 0.16f, 0.5f, white},
    {"BOMB_SMALL", 18, 3.0f, 0.5f, 0.15f, 0.2f, Color(1.0f, 0.7f, 0.3f, 1.0f), 0.3f},
    {"BOMB_BIG", 40, 5.0f, 0.7f, 0.2f, 0.2f, Color(1.0f, 0.6f, 0.2f, 1.0f), 0.3f},
    {"HEART_GAIN", 14, 1.5f, 1.0f, 0.15f, -0.3f, Color(1.0f, 0.45f, 0.6f, 1.0f)},
    {"HEART_LOST", 14, 2.0f, 0.8f, 0.15f, 0.8f, Color(0.55f, 0.05f, 0.1f, 1.0f)},
    {"COIN_GAIN", 20, 2.5f, 0.9f, 0.1f, -0.2f, Color(1.0f, 0.82f, 0.2f, 1.0f)},
    {"BOMB_RED", 24, 3.5f, 0.6f, 0.15f, 0.2f, white, 0.3f},
    {"BOMB_GREEN", 24, 3.5f, 0.6f, 0.15f, 0.2f, white, 0.3f},
    {"BOMB_BLUE", 24, 3.5f, 0.6f, 0.15f, 0.2f, white, 0.3f},
    {"BOMB_YELLOW", 24, 3.5f, 0.6f, 0.15f, 0.2f, white, 0.3f},
    {"BOMB_BLACK", 24, 3.5f, 0.6f, 0.15f, 0.2f, white, 0.3f},
    {"BOMB_WHITE", 24, 3.5f, 0.6f, 0.15f, 0.2f, white, 0.3f},
    {"BOMB_BONUS", 50, 6.0f, 0.9f, 0.12f, 0.1f, Color(1.0f, 0.95f, 0.6f, 1.0f), 0.2f},
}};

}  // namespace

void EffectParticles::build(EffectManager& manager, Transform* frame) {
    // Starting from an empty list keeps each appended system at its event's index.
    manager.ps.clear();
    const BlockPalette& palette = BlockPalette::current();
    constexpr int kFirstColourBurst = static_cast<int>(EffectManager::EFFECT_EVENT::BOMB_RED);
    for (std::size_t event = 0; event < looks.size(); ++event) {
        const Look& look = looks[event];
        // Offset from the first colour burst: BOMB_RED (10) gives 0 and BOMB_WHITE (15) gives 5.
        // COIN_GAIN (9) gives -1 and BOMB_BONUS (16) gives 6, both outside the range, so they keep
        // the table's colour. The cast below relies on these six events following BlockColor's
        // numbering.
        const int colour = static_cast<int>(event) - kFirstColourBurst;
        GameObject* node = GameObject::Create(std::string("effect ") + look.name, frame);
        auto* ps = node->AddComponent<ParticleSystem>();
        // The reduced-effects choice is read here, once: changing it later leaves the counts of
        // systems already built as they are. Reduced, the 24 particles of a colour burst become 6.
        ps->burstCount = EffectComfort::burstCount(look.count);
        ps->startSpeed = look.speed;
        ps->startLifetime = look.lifetime;
        ps->startSize = look.size;
        ps->gravityModifier = look.gravity;
        ps->startColor =
            colour >= 0 && colour < 6 ? palette.burst(static_cast<BlockColor>(colour)) : look.color;
        ps->endSizeFactor = look.endSize;
        // The system's duration matches the lifetime of its particles.
        ps->duration = look.lifetime;
        manager.ps.emplace_back(ps);
    }
}

}  // namespace ringshot
