/*
 * Checks how objects enter and leave the world: destruction at the end of a frame, after a delay
 * or at once, copies made from templates, and the lookup of objects and components. Objects are
 * created without naming a world and land in the one the test has set up. Destroy() only queues
 * its target and the frame carries it out, so tests look at their references before and after
 * runFrame(). DestroyImmediate() runs the hooks at once but leaves the memory until the frame
 * ends.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace ringshot::test {
namespace {

struct Engine : ::testing::Test {
    QuietWorld quiet;
    World& world() { return quiet.world; }
};

TEST_F(Engine, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
    GameObject* object = GameObject::Create("doomed");
    GameObject* child = GameObject::Create("child", object->transform());
    Ref<GameObject> ref(object);
    Ref<Transform> childTransform(child->transform());
    // One reference each to the object, to a child's transform and to a child's component:
    // destroying the parent has to empty all three.
    Ref<Recorder> component(child->AddComponent<Recorder>());
    Destroy(object);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world().runFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childTransform);
    EXPECT_FALSE(component);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(Engine, DelayedDestroyUsesGameTime) {
    Ref<GameObject> ref(GameObject::Create("later"));
    Destroy(ref.get(), 0.5f);
    // 35 / 72 = 0.486 s, just short of the delay.
    world().runFrames(35);
    EXPECT_TRUE(ref);
    world().runFrame();  // 36 frames = 0.5 s at 72 frames per second
    EXPECT_FALSE(ref);
}

TEST_F(Engine, DestroyingAComponentKeepsItsObject) {
    GameObject* object = GameObject::Create("keeper");
    auto* recorder = object->AddComponent<Recorder>();
    Ref<Recorder> ref(recorder);
    Destroy(recorder);
    world().runFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world().objectCount(), 1u);
}

TEST_F(Engine, DestroyTwiceAndDestroyOfDestroyedAreHarmless) {
    Ref<GameObject> ref(GameObject::Create("x"));
    Destroy(ref.get());
    // The object is still queued from the first call and must not be destroyed a second time.
    Destroy(ref.get());
    world().runFrame();
    Destroy(ref.get());  // empty reference: nothing
    world().runFrame();
    EXPECT_FALSE(ref);
}

// A template with references to its own parts and one to the outside world.
class Part : public Component {
public:
    // References to parts of the copied tree must lead to the copy's own parts, while `outside`
    // must keep its target. The vector checks that references inside a container are followed too.
    Ref<GameObject> sibling;
    Ref<Part> partner;
    Ref<Transform> outside;
    std::vector<Ref<Part>> parts;
    int value = 0;
    bool awokeWithPartner = false;
    // Noted during Awake itself, as a check after Instantiate() could not tell whether the
    // reference was filled in before or after the hook.
    void Awake() override { awokeWithPartner = static_cast<bool>(partner); }
};

TEST_F(Engine, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("outside");
    // The children below are created in the ordinary way, but under a template they stay asleep
    // with it.
    GameObject* root = GameObject::CreateTemplate("Piece");
    GameObject* left = GameObject::Create("left", root->transform());
    GameObject* right = GameObject::Create("right", root->transform());
    right->transform()->setLocalPosition({1, 2, 3});
    auto* leftPart = left->AddComponent<Part>();
    auto* rightPart = right->AddComponent<Part>();
    leftPart->sibling = right;
    leftPart->partner = rightPart;
    leftPart->outside = outside->transform();
    // The list holds the part itself as well, so a reference to its own owner has to be remapped
    // like the others.
    leftPart->parts = {leftPart, rightPart};
    leftPart->value = 7;
    EXPECT_FALSE(left->activeInHierarchy());  // templates never wake

    GameObject* copy = Instantiate(root);
    world().runFrame();
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->name(), "Piece(Clone)");
    EXPECT_FALSE(copy->isTemplate());
    Transform* copyLeft = copy->transform()->Find("left");
    Transform* copyRight = copy->transform()->Find("right");
    ASSERT_TRUE(copyLeft && copyRight);
    auto* copyPart = copyLeft->gameObject()->GetComponent<Part>();
    EXPECT_EQ(copyPart->value, 7);
    EXPECT_EQ(copyPart->sibling.get(), copyRight->gameObject());
    EXPECT_EQ(copyPart->partner.get(), copyRight->gameObject()->GetComponent<Part>());
    // The target is not part of the copied tree, so original and copy share it.
    EXPECT_EQ(copyPart->outside.get(), outside->transform());
    ASSERT_EQ(copyPart->parts.size(), 2u);
    EXPECT_EQ(copyPart->parts[0].get(), copyPart);
    EXPECT_EQ(copyPart->parts[1].get(), copyRight->gameObject()->GetComponent<Part>());
    EXPECT_TRUE(copyPart->awokeWithPartner);  // fields are in place before Awake
    EXPECT_EQ(copyRight->localPosition(), vec3(1, 2, 3));
    // The template is untouched.
    EXPECT_EQ(leftPart->partner.get(), rightPart);
}

TEST_F(Engine, InstantiateUnderAParentKeepsTheLocalPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setPosition({10, 0, 0});
    GameObject* original = GameObject::CreateTemplate("t");
    original->transform()->setLocalPosition({0, 1, 0});
    GameObject* copy = Instantiate(original, parent->transform());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    // The template's local (0, 1, 0) is applied under the parent at (10, 0, 0), which gives (10,
    // 1, 0).
    EXPECT_EQ(copy->transform()->position(), vec3(10, 1, 0));
    // With a position given, the copy goes there instead of to the template's own place.
    GameObject* placed = Instantiate(original, vec3(0, 0, 5), math::euler(0, 90, 0));
    EXPECT_NEAR(placed->transform()->position().z, 5.0f, 1e-6f);
}

TEST_F(Engine, InstantiatingAComponentReturnsTheCopysComponent) {
    GameObject* original = GameObject::CreateTemplate("t");
    auto* part = original->AddComponent<Part>();
    part->value = 3;
    // Passing a component copies its whole object and returns the matching component of the copy.
    // The copy is awake although the template is not.
    Part* copy = Instantiate(part);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, part);
    EXPECT_EQ(copy->value, 3);
    EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
}

TEST_F(Engine, FindFindsActiveObjectsOnly) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Part>()->value = 1;
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Part>()->value = 2;
    a->SetActive(false);
    EXPECT_EQ(world().find("a"), nullptr);
    EXPECT_EQ(world().find("b"), b);
    EXPECT_EQ(world().findObjectOfType<Part>()->value, 2);
    // With `true` the search includes inactive objects, so the part on the switched-off object
    // counts again.
    EXPECT_EQ(world().findObjectsOfType<Part>(true).size(), 2u);
}

TEST_F(Engine, GetComponentsInChildrenHonoursInactive) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    root->AddComponent<Part>();
    grandchild->AddComponent<Part>();
    // This takes the grandchild out as well, so only the root's own part is left for the plain
    // search.
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Part>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Part>(true).size(), 2u);
    // The search upward begins at the object itself, so its own part wins over the root's, and
    // being inactive does not hide it.
    EXPECT_EQ(grandchild->GetComponentInParent<Part>(), grandchild->GetComponent<Part>());
}

}  // namespace
}  // namespace ringshot::test

namespace ringshot::test {
namespace {

// A component that destroys its own object at once from inside its step routine, then carries on to its
// next wait: the engine must keep its memory until the frame ends.
class SelfDestructor : public Component {
public:
    // Points to a flag outside the component, so the result can still be read once the component
    // is gone.
    bool* destroyedSeen = nullptr;
    Routine Work() {
        // Moves the destruction into a frame, where the engine itself is in the middle of resuming
        // this routine.
        co_await NextFrame();
        Ref<GameObject> self(gameObject());
        DestroyImmediate(gameObject());
        *destroyedSeen = !self;  // references read as empty at once
        // If the routine did resume, the next line would clear the flag and the test would fail.
        co_await NextFrame();    // stopped: never resumes
        *destroyedSeen = false;
    }
    void OnDestroy() override { destroyedAtOnce = true; }
    bool destroyedAtOnce = false;
};

TEST(DestroyImmediateInFrame, ASelfDestroyingRoutineReturnsSafely) {
    Debug::setEcho(false);
    World world;
    bool seen = false;
    auto* component = GameObject::Create("self")->AddComponent<SelfDestructor>();
    component->destroyedSeen = &seen;
    component->StartCoroutine(component->Work());
    // Enough frames for both waits, so a routine that wrongly lived on would get its turn.
    world.runFrames(3);
    EXPECT_TRUE(seen);
    EXPECT_EQ(world.objectCount(), 0u);
    // Destroying the object must also drop its waiting routine from the world.
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST(DestroyImmediateInFrame, RunsOnDestroyBeforeReturning) {
    Debug::setEcho(false);
    World world;
    auto* component = GameObject::Create("x")->AddComponent<SelfDestructor>();
    DestroyImmediate(component->gameObject());
    // No frame has run since the call, so the hook can only have run inside it.
    EXPECT_TRUE(component->destroyedAtOnce);  // memory still valid until the next frame ends
    world.runFrame();
}

}  // namespace
}  // namespace ringshot::test
