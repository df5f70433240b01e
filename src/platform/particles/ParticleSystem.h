#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"

namespace ringshot {

// One live particle, in world space. `color` already includes the fade over its lifetime, so a
// renderer draws position, size and color as they are.
struct Particle {
    vec3 position{0.0f};
    vec3 velocity{0.0f};
    float size = 0.1f;
    Color color{1.0f};
    Color startColor{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

// Billboard particles: a burst when played, optional emission over time, velocity, gravity,
// lifetime, fade, and collisions with colliders that are reported to the object hit (see
// ParticleCollisionReceiver). Particles live in world space from the moment they are emitted, so
// moving the system afterwards does not drag its particles along.
//
// The system draws its random numbers from a generator of its own, never from the shared one:
// effects must not change the game's sequence of draws.
class ParticleSystem final : public Component {
public:
    enum class Shape { Sphere, Cone };

    // Tuning, set by the scene.
    float duration = 1.0f;  // seconds of emission after Play
    bool looping = false;
    int burstCount = 20;        // emitted at once by Play
    float rateOverTime = 0.0f;  // particles per second while emitting
    float startLifetime = 0.8f;
    float startSpeed = 3.0f;
    float startSize = 0.12f;
    Color startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 units/s² downward
    Shape shape = Shape::Sphere;
    float coneAngle = 25.0f;     // degrees around the object's forward, for Shape::Cone
    float shapeRadius = 0.0f;    // particles start this far out from the centre
    bool fadeOut = true;         // alpha falls to 0 over each particle's lifetime
    float endSizeFactor = 1.0f;  // size at the end of the lifetime, relative to the start size
    std::size_t maxParticles = 1000;
    bool collision = false;
    std::uint32_t collidesWith = 0xFFFFFFFFu;  // layer mask
    bool killOnCollision = true;               // false: the particle bounces (reflected, halved speed)

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    // Starts emitting (the burst, then the rate) on this system and, by default, every particle
    // system below it. Playing a playing system restarts its emission; live particles stay.
    void Play(bool withChildren = true);
    // Ends emission; live particles run out their lifetime.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, whether or not the system is playing.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    // Playing or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }
    // For tests and tools that need repeatable bursts.
    void setRandomSeed(std::uint32_t seed) { random_.InitState(seed); }

    // Advances the simulation by `dt` seconds; Update calls it with the frame time.
    void Simulate(float dt);
    void Update() override;
    void OnDisable() override;

private:
    void emitOne();
    // True when the particle hit something and dies of it.
    bool collide(Particle& particle, const vec3& from);

    std::vector<Particle> particles_;
    std::vector<Ref<GameObject>> pendingHits_;
    Random random_{0x5EEDu};
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitDebt_ = 0.0f;
};

}  // namespace ringshot
