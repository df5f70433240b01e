/*
 * Tests a target that loses 0.1 of its Damage, 100 at the start, with each particle hit. A hit
 * also updates the label and shows the mesh in red for a moment, and the hit that brings Damage to
 * zero or below destroys the object. Most tests call OnParticleCollision directly with a null
 * argument, and one lets a real particle system do the hitting. Damage and label change within the
 * call, but ending the flash and removing the object take frames.
 */
#include <gtest/gtest.h>

#include "game/effects/RecieveParticle.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace ringshot {
namespace {

const Color red(1.0f, 0.0f, 0.0f, 1.0f);
const Color black(0.0f, 0.0f, 0.0f, 1.0f);

// A target as a scene builds it: a hidden flash mesh with a shared material, a label, and a collider.
struct RecieveParticleTest : ::testing::Test {
    RecieveParticleTest() {
        Debug::setEcho(false);
        target->transform()->setPosition({0.0f, 0.0f, 3.0f});
        target->AddComponent<BoxCollider>()->size = vec3(2.0f, 2.0f, 0.2f);
        flash = target->AddComponent<MeshRenderer>();
        flash->setSharedMaterial(shared);
        label = GameObject::Create("label", target->transform())->AddComponent<TextMesh>();
        // The scene sets the fields while the object is inactive, then wakes it.
        target->SetActive(false);
        // On an active object this would wake the component at once, before ms and text are set.
        receiver = target->AddComponent<RecieveParticle>();
        receiver->ms = flash;
        receiver->text = label;
        target->SetActive(true);
    }
    ~RecieveParticleTest() override { Debug::setEcho(true); }

    World world;
    MaterialPtr shared = std::make_shared<Material>();
    GameObject* target = GameObject::Create("target");
    MeshRenderer* flash = nullptr;
    TextMesh* label = nullptr;
    RecieveParticle* receiver = nullptr;
};

TEST_F(RecieveParticleTest, WakesHiddenWithItsOwnMaterialAndShowsDamage) {
    EXPECT_FALSE(flash->enabled());
    ASSERT_TRUE(receiver->mat);
    // The renderer must use the receiver's own material, or a flash would recolour every object
    // that shares the original.
    EXPECT_NE(receiver->mat.get(), shared.get());
    EXPECT_EQ(receiver->mat.get(), flash->sharedMaterial());
    EXPECT_EQ(label->text(), "100");
}

TEST_F(RecieveParticleTest, EachHitFlashesRedForATenthOfASecond) {
    receiver->OnParticleCollision(nullptr);
    EXPECT_FLOAT_EQ(receiver->Damage, 99.9f);
    EXPECT_EQ(label->text(), "99.9");
    EXPECT_TRUE(flash->enabled());
    EXPECT_EQ(receiver->mat->color(), red);
    EXPECT_EQ(shared->color(), Color(1.0f));  // other targets keep their look

    world.runFor(0.06);
    receiver->OnParticleCollision(nullptr);  // restarts the flash
    // Now about 0.12 s after the first hit but 0.06 s after the second, so the mesh is visible
    // only if the second hit restarted the time. Another 0.06 s takes it past the second hit's
    // tenth too.
    world.runFor(0.06);
    EXPECT_TRUE(flash->enabled());
    world.runFor(0.06);
    EXPECT_FALSE(flash->enabled());
    EXPECT_EQ(receiver->mat->color(), black);
    EXPECT_EQ(label->text(), "99.8");
}

TEST_F(RecieveParticleTest, SurvivesAThousandHitsAndGoesOnTheNext) {
    // In exact arithmetic 1000 * 0.1 would use up all 100, but rounding in repeated float
    // subtraction leaves a tiny positive rest, so it takes one more hit.
    for (int hit = 0; hit < 1000; ++hit) receiver->OnParticleCollision(nullptr);
    EXPECT_GT(receiver->Damage, 0.0f);
    EXPECT_LT(receiver->Damage, 0.01f);
    world.runFrame();
    ASSERT_TRUE(Ref<GameObject>(target));
    receiver->OnParticleCollision(nullptr);
    EXPECT_LE(receiver->Damage, 0.0f);
    // Taken before the frame because a Ref turns false when its object goes, while the raw pointer
    // would dangle.
    Ref<GameObject> watch(target);
    world.runFrame();
    EXPECT_FALSE(watch);
}

TEST_F(RecieveParticleTest, RealParticlesCountAsHits) {
    auto* ps = GameObject::Create("gun")->AddComponent<ParticleSystem>();
    ps->shape = ParticleSystem::Shape::Cone;
    // Even 5 degrees off the axis is a drift of only about 0.26 at distance 3, well inside the
    // collider's half width of 1.
    ps->coneAngle = 5.0f;
    ps->startSpeed = 12.0f;
    ps->burstCount = 7;
    ps->collision = true;
    ps->Play();
    // At speed 12 the 3 units take about 0.25 s, so all seven particles arrive in time and cost 7
    // * 0.1 = 0.7.
    world.runFor(0.5);
    EXPECT_NEAR(receiver->Damage, 100.0f - 0.7f, 1e-4f);
}

TEST(RecieveParticleAlone, WorksWithoutMeshOrText) {
    Debug::setEcho(false);
    World world;
    auto* receiver = GameObject::Create("bare")->AddComponent<RecieveParticle>();
    // The first hit leaves about 0.05 and the object stays; the second goes below zero and removes
    // it. It is looked up by name because the pointer is no longer valid by then.
    receiver->Damage = 0.15f;
    receiver->OnParticleCollision(nullptr);
    world.runFrame();
    EXPECT_NE(world.find("bare"), nullptr);
    receiver->OnParticleCollision(nullptr);
    world.runFrame();
    EXPECT_EQ(world.find("bare"), nullptr);
    Debug::setEcho(true);
}

}  // namespace
}  // namespace ringshot
