/*
 * Exercises a particle system through its public calls and checks the live particle list it
 * exposes. The fixture builds a world, one object and one system; a test sets fields, starts
 * emission with Play or Emit, then advances time either by running the world or by calling
 * Simulate directly. Expected values follow from the settings and the elapsed time. The collision
 * tests add box colliders, and HitCounter components record what the system reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/particles/ParticleCollisionReceiver.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"

namespace ringshot {
namespace {

// Members initialise in declaration order, so the world stands before the object is created and
// the object before its system is added. The destructor turns echo back on for whatever test runs
// next.
struct ParticleSystemTest : ::testing::Test {
    ParticleSystemTest() { Debug::setEcho(false); }
    ~ParticleSystemTest() override { Debug::setEcho(true); }

    World world;  // 72 frames per second
    GameObject* object = GameObject::Create("effect");
    ParticleSystem* ps = object->AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeAndFades) {
    ps->burstCount = 12;
    ps->startLifetime = 0.5f;
    ps->startColor = Color(1.0f, 0.5f, 0.25f, 1.0f);
    ps->endSizeFactor = 2.0f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ASSERT_EQ(ps->particleCount(), 12u);

    // At 72 frames per second this is 18 frames, about half of the 0.5 s lifetime, so alpha is
    // near 0.5 and size near 1.5 times startSize.
    world.runFor(0.25);
    ASSERT_EQ(ps->particleCount(), 12u);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.color.w, 1.0f - p.age / p.lifetime, 1e-5f);
        EXPECT_FLOAT_EQ(p.color.x, 1.0f);
        EXPECT_NEAR(p.size, ps->startSize * (1.0f + p.age / p.lifetime), 1e-5f);
    }
    // Total time is now 0.55 s, past the lifetime of 0.5 s.
    world.runFor(0.3);
    EXPECT_EQ(ps->particleCount(), 0u);
    world.runFor(0.5);  // the default duration of one second has run out as well
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, VelocityAndGravity) {
    // Without a burst, the particle from Emit is the only one, so index 0 is sure to be it.
    ps->burstCount = 0;
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->startLifetime = 5.0f;
    object->transform()->setPosition({1.0f, 2.0f, 3.0f});
    ps->Emit(1);
    // 72 steps of 1/72 s make one second without running the world.
    for (int i = 0; i < 72; ++i) ps->Simulate(1.0f / 72.0f);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // The exact fall is 4.905, giving y = -2.905. Stepwise integration may differ by about half a
    // step's travel, 9.81 / 144 = 0.068, hence the loose tolerance of 0.1.
    EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 9.81f, 0.1f);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);

    // Moving the system later does not drag its particles along.
    object->transform()->setPosition({50.0f, 0.0f, 0.0f});
    ps->Simulate(1.0f / 72.0f);
    EXPECT_NEAR(ps->particles()[0].position.x, 1.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, ConeEmitsAroundTheForwardAxis) {
    ps->shape = ParticleSystem::Shape::Cone;
    ps->coneAngle = 20.0f;
    ps->burstCount = 200;
    object->transform()->setEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +X
    // The burst comes out within Play itself, so the loop has particles to check before a frame
    // has run.
    ps->Play();
    for (const Particle& p : ps->particles()) {
        EXPECT_LE(math::angle(p.velocity, vec3(1.0f, 0.0f, 0.0f)), 20.01f);
        EXPECT_NEAR(math::magnitude(p.velocity), ps->startSpeed, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, EmissionOverTimeLoopingAndCap) {
    ps->burstCount = 0;
    ps->rateOverTime = 36.0f;
    ps->startLifetime = 10.0f;
    ps->Play();
    world.runFor(0.5);
    // 36 per second over 0.5 s is 18; the tolerance of one covers a fraction left over between
    // frames.
    EXPECT_NEAR(static_cast<double>(ps->particleCount()), 18.0, 1.0);
    world.runFor(0.6);
    EXPECT_FALSE(ps->isPlaying());  // one second, not looping
    // The lifetime of 10 s outlasts the test, so after emission ends the count can neither grow
    // nor shrink.
    const std::size_t after = ps->particleCount();
    world.runFor(0.5);
    EXPECT_EQ(ps->particleCount(), after);

    ps->Clear();
    ps->looping = true;
    ps->burstCount = 5;
    ps->maxParticles = 50;
    ps->Play();
    // Three seconds at 36 per second would give 108 particles even without bursts, so the count is
    // held by maxParticles.
    world.runFor(3.0);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 50u);
    // Stop ends emission but keeps the particles already out, which is why the system still counts
    // as alive.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PlayReachesChildSystems) {
    GameObject* child = GameObject::Create("sparks", object->transform());
    auto* childPs = child->AddComponent<ParticleSystem>();
    childPs->burstCount = 3;
    ps->burstCount = 4;
    ps->Play();
    EXPECT_EQ(childPs->particleCount(), 3u);
    // Passing false leaves the child out. Playing again adds a second burst to the first, 4 + 4 =
    // 8.
    ps->Play(false);
    EXPECT_EQ(childPs->particleCount(), 3u);
    EXPECT_EQ(ps->particleCount(), 8u);
    ps->Clear();
    EXPECT_EQ(childPs->particleCount(), 0u);
    object->SetActive(false);  // an inactive system shows nothing
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LeavesTheSharedGeneratorAlone) {
    Random reference(1234);
    Random::shared().InitState(1234);
    ps->burstCount = 50;
    ps->Play();
    // Both generators start from the same seed, so a single draw from the shared one during
    // emission or simulation would put the next values out of step.
    world.runFrames(3);
    EXPECT_EQ(Random::shared().next(), reference.next());
}

// Counts hits, and on its third hit emits from the system that hit it (which must be safe).
class HitCounter : public Component, public ParticleCollisionReceiver {
public:
    int hits = 0;
    bool emitOnThirdHit = false;
    GameObject* lastOther = nullptr;
    void OnParticleCollision(GameObject* other) override {
        ++hits;
        lastOther = other;
        // The count is raised before the test, so the extra emission happens once, while the
        // system is still reporting this hit.
        if (emitOnThirdHit && hits == 3) other->GetComponent<ParticleSystem>()->Emit(5);
    }
};

TEST_F(ParticleSystemTest, CollisionsAreReportedToTheObjectHit) {
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->setPosition({0.0f, 0.0f, 2.0f});
    wall->AddComponent<BoxCollider>()->size = vec3(4.0f, 4.0f, 0.2f);
    auto* counter = wall->AddComponent<HitCounter>();
    counter->emitOnThirdHit = true;
    auto* second = wall->AddComponent<HitCounter>();
    GameObject* aside = GameObject::Create("aside");
    aside->transform()->setPosition({0.0f, 10.0f, 2.0f});
    aside->AddComponent<BoxCollider>();
    auto* untouched = aside->AddComponent<HitCounter>();

    ps->shape = ParticleSystem::Shape::Cone;
    ps->coneAngle = 5.0f;
    ps->startSpeed = 10.0f;
    ps->startLifetime = 2.0f;
    ps->burstCount = 10;
    ps->collision = true;
    ps->Play();
    // The wall's near face is at z = 1.9, reached after about 0.19 s at speed 10. The five extra
    // particles start then and arrive near 0.38 s, inside the half second.
    world.runFor(0.5);
    EXPECT_EQ(counter->hits, 15);  // the five emitted on the third hit fly the same way
    EXPECT_EQ(second->hits, 15);
    EXPECT_EQ(counter->lastOther, object);
    EXPECT_EQ(untouched->hits, 0);
    EXPECT_EQ(ps->particleCount(), 0u);

    // A layer outside the mask lets particles through.
    counter->hits = 0;
    counter->emitOnThirdHit = false;
    wall->setLayer(Layers::UI);
    ps->collidesWith = Layers::maskOf(Layers::Block);
    ps->Play();
    world.runFor(0.5);
    EXPECT_EQ(counter->hits, 0);
    // The lifetime is 2 s, so all ten are still in flight after passing the wall.
    EXPECT_EQ(ps->particleCount(), 10u);
}

TEST_F(ParticleSystemTest, BouncingParticlesTurnBack) {
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->setPosition({0.0f, -1.0f, 0.0f});
    floor->AddComponent<BoxCollider>()->size = vec3(10.0f, 0.2f, 10.0f);
    ps->burstCount = 0;
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->startLifetime = 5.0f;
    ps->collision = true;
    ps->killOnCollision = false;
    ps->Emit(1);
    world.runFor(1.0);
    ASSERT_EQ(ps->particleCount(), 1u);
    // The floor's top is at -1 + 0.1 = -0.9. Free fall would reach it after about 0.43 s and end
    // near -4.9 after one second.
    EXPECT_GT(ps->particles()[0].position.y, -0.9f);
}

}  // namespace
}  // namespace ringshot
