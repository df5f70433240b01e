/*
 * Implements the seeded generator and the shapes drawn from it. Every draw goes through next(),
 * which advances the four-word state, so results depend on the seed and on the order and number of
 * earlier calls. The integer range and the sphere and circle functions retry, so one call may
 * consume several draws.
 */
#include "platform/engine/Random.h"

#include <cmath>

#include "platform/engine/World.h"

namespace ringshot {

void Random::InitState(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (int i = 0; i < 4; i += 2) {
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        state_[i] = static_cast<std::uint32_t>(z);
        state_[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
    // An all-zero state would make next() return 0 forever.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Random::next() {
    std::uint32_t t = state_[0] ^ (state_[0] << 11);
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = state_[3];
    state_[3] = state_[3] ^ (state_[3] >> 19) ^ t ^ (t >> 8);
    return state_[3];
}

float Random::value() {
    // 23 bits give exactly representable steps, so 0 and 1 are both reachable.
    return static_cast<float>(next() & 0x7FFFFFu) / 8388607.0f;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits, since max - min can overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (0x100000000ull / span) * span;
    std::uint64_t draw;
    // For a span of 10, limit is 4294967290, so the six highest draws are redrawn.
    do {
        draw = next();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    float result = min + (max - min) * value();
    // Rounding must not step past the ends.
    if (min <= max) return math::clamp(result, min, max);
    return math::clamp(result, max, min);
}

vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces guarantee that x, y and z are drawn in that order, which keeps sequences
        // reproducible.
        vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

vec2 Random::insideUnitCircle() {
    for (;;) {
        vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

vec3 Random::onUnitSphere() {
    for (;;) {
        vec3 p = insideUnitSphere();
        float length = std::sqrt(glm::dot(p, p));
        // Points near the centre are redrawn, as dividing by a tiny length is imprecise or
        // undefined.
        if (length > 1e-3f) return p / length;
    }
}

Random& Random::shared() {
    return World::current().random();
}

}  // namespace ringshot
