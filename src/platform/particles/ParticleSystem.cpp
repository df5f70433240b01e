/*
 * Emits particles and steps them through age, gravity, movement and collision. Play and the timed
 * emission in Simulate both go through Emit, which enforces the particle limit. Simulate then
 * moves the particles, and collide queues the objects they hit. The queue is delivered to the
 * receivers only after the particle list is settled, so their callbacks may change this system.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldLocal.h"
#include "platform/particles/ParticleCollisionReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace ringshot {

namespace {
constexpr float gravity = 9.81f;
// Each copy draws from its own sequence; the counter is the world's, so what one world makes does not
// change another world's particles.
WorldLocal<std::uint32_t> nextSeed{0x5EEDu};
}  // namespace

// Copies the tuning only: the copy starts stopped, with no particles and no queued hits. The list
// is written by hand, so a new tuning field must be added here or copies fall back to its default.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      looping(other.looping),
      burstCount(other.burstCount),
      rateOverTime(other.rateOverTime),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      shape(other.shape),
      coneAngle(other.coneAngle),
      shapeRadius(other.shapeRadius),
      fadeOut(other.fadeOut),
      endSizeFactor(other.endSizeFactor),
      maxParticles(other.maxParticles),
      collision(other.collision),
      collidesWith(other.collidesWith),
      killOnCollision(other.killOnCollision),
      random_(++nextSeed.get()) {}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        // Passing false keeps each system from walking its own children again, which would start
        // nested systems more than once.
        for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) system->Play(false);
        return;
    }
    playing_ = true;
    playTime_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) system->Stop(false);
        return;
    }
    playing_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) system->Clear(false);
        return;
    }
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not postponed: with a limit of 1000 and 995 alive, a
    // burst of 20 adds 5.
    for (int i = 0; i < count && particles_.size() < maxParticles; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    const Transform* t = transform();
    vec3 direction;
    if (shape == Shape::Cone) {
        // Uniform over the spherical cap around forward.
        const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * math::kDeg2Rad);
        // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine evenly
        // avoids crowding at the axis. At 25 degrees cosMax is about 0.906, and a draw of 0.5
        // gives 0.953, about 17.6 degrees off forward.
        const float cosTheta = 1.0f - random_.value() * (1.0f - cosMax);
        // The max keeps rounding from passing a negative number to sqrt, which would give NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random_.value() * 2.0f * math::kPi;
        const vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        direction = t != nullptr ? t->rotation() * local : local;
    } else {
        direction = random_.onUnitSphere();
    }
    Particle p;
    p.position = (t != nullptr ? t->position() : vec3(0.0f)) + direction * shapeRadius;
    p.velocity = direction * startSpeed;
    p.size = startSize;
    p.startColor = startColor;
    p.color = startColor;
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (playing_) {
        playTime_ += dt;
        emitDebt_ += rateOverTime * dt;
        // Only whole particles are emitted and the fraction is carried over. At 50 per second and
        // steps of 0.016 s, the first step owes 0.8 and emits none; the second owes 1.6, emits one
        // and keeps 0.6.
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        if (playTime_ >= duration) {
            if (looping && duration > 0.0f) {
                // The time past the end counts toward the next cycle, so loops do not drift. The
                // duration check above keeps fmod from dividing by zero.
                playTime_ = std::fmod(playTime_, duration);
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    const vec3 fall(0.0f, -gravity * gravityModifier * dt, 0.0f);
    // Survivors are packed toward the front in their old order. kept never exceeds i, so a write
    // cannot overwrite a particle that is still to be read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += fall;
        const vec3 from = p.position;
        p.position += p.velocity * dt;
        if (collision && collide(p, from)) continue;
        const float life = p.age / p.lifetime;
        // With an end factor of 0.5, a particle halfway through its life is drawn at 0.75 of
        // startSize.
        p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * life);
        p.color = p.startColor;
        if (fadeOut) p.color.w *= 1.0f - life;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    // Receivers hear of their hits only now: one that emits, clears or plays this system while it
    // is stepping its particles would otherwise pull the list out from under the loop.
    std::vector<Ref<GameObject>> hits;
    // Swapping empties the member first, so a receiver that calls Simulate again does not deliver
    // these hits twice.
    hits.swap(pendingHits_);
    for (const Ref<GameObject>& hit : hits) {
        GameObject* target = hit.get();
        if (target == nullptr) continue;
        // Gathered before the first call, so a receiver that adds a component does not disturb the
        // loop over the components.
        std::vector<ParticleCollisionReceiver*> receivers;
        for (const auto& component : target->components())
            if (auto* receiver = dynamic_cast<ParticleCollisionReceiver*>(component.get()))
                receivers.push_back(receiver);
        for (ParticleCollisionReceiver* receiver : receivers) receiver->OnParticleCollision(gameObject());
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
}

bool ParticleSystem::collide(Particle& p, const vec3& from) {
    const vec3 step = p.position - from;
    const float length = math::magnitude(step);
    // A particle that did not move gives the ray no direction.
    if (length <= 0.0f) return false;
    RaycastHit hit;
    if (!Physics::Raycast(from, step, hit, length, collidesWith) || hit.collider == nullptr) return false;
    // Queued before the kill check, so a bounce is reported just like a fatal hit.
    pendingHits_.emplace_back(hit.collider->gameObject());
    if (killOnCollision) return true;
    // Mirrors the velocity at the surface and halves it: (2, -4, 0) on a floor with normal (0, 1,
    // 0) becomes (1, 2, 0).
    p.velocity = (p.velocity - 2.0f * math::dot(p.velocity, hit.normal) * hit.normal) * 0.5f;
    // Lifted slightly off the surface so the next step's ray does not start on it.
    p.position = hit.point + hit.normal * 1e-3f;
    return false;
}

}  // namespace ringshot
