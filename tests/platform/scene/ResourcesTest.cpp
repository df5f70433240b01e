/*
 * Checks a store that hands out object templates, the components on them and texts by name. The
 * store and the debug log are reached through static calls and outlive a single test, so the
 * fixture clears them around each one. Tests register under a name, load it back as a given type
 * and compare the result with what went in; a lookup that finds nothing of that type has to give
 * null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/World.h"
#include "platform/scene/Resources.h"

namespace ringshot {
namespace {

// Stands in for a component that carries data on a stored template, like the skin list.
class ItemList : public Component {
public:
    std::vector<int> data;
};

class ResourcesTest : public ::testing::Test {
protected:
    // The world is a member, so it already exists when this body runs and the tests can create
    // objects straight away.
    ResourcesTest() {
        Debug::setEcho(false);
        Debug::clear();
        Resources::clear();
    }
    ~ResourcesTest() override {
        // Runs before the world member is destroyed, so the store lets go of its templates while
        // their objects still exist.
        Resources::clear();
        Debug::setEcho(true);
    }
    World world;
};

TEST_F(ResourcesTest, LoadsTemplatesTheirComponentsAndTexts) {
    GameObject* list = GameObject::CreateTemplate("BlockSetList");
    list->AddComponent<ItemList>()->data = {3, 1, 2};
    ASSERT_TRUE(Resources::addTemplate("BlockSetList", list));
    Resources::addText("License", "MIT\nline two");

    // Loading gives back the registered template itself, not a copy; a copy is made only by
    // Instantiate below.
    EXPECT_EQ(Resources::Load<GameObject>("BlockSetList"), list);
    // Asking for a component type looks up the template by name and then finds the component on
    // it.
    ItemList* items = Resources::Load<ItemList>("BlockSetList");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->data, (std::vector<int>{3, 1, 2}));
    auto text = Resources::Load<TextAsset>("License");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "MIT\nline two");
    EXPECT_EQ(text->name(), "License");

    // An instance of the template is a live copy; the template itself stays asleep.
    GameObject* copy = Instantiate(Resources::Load<GameObject>("BlockSetList"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->GetComponent<ItemList>()->data, items->data);
}

TEST_F(ResourcesTest, MissingResourcesLoadAsNull) {
    GameObject* plain = GameObject::CreateTemplate("plain");
    Resources::addTemplate("plain", plain);
    Resources::addText("text", "x");

    EXPECT_EQ(Resources::Load<GameObject>("BlockSetList"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("BlockSetList"), nullptr);
    EXPECT_EQ(Resources::Load<ItemList>("plain"), nullptr) << "the template lacks that component";
    EXPECT_EQ(Resources::Load<GameObject>("text"), nullptr) << "texts and templates have separate names";
    EXPECT_EQ(Resources::Load<TextAsset>("plain"), nullptr);

    // The template is destroyed while still registered, so the store has to notice that the object
    // is gone rather than return its old address.
    world.destroyImmediate(plain);
    EXPECT_EQ(Resources::Load<GameObject>("plain"), nullptr) << "a destroyed template does not dangle";

    EXPECT_TRUE(Resources::remove("text"));
    EXPECT_EQ(Resources::Load<TextAsset>("text"), nullptr);
    // The result says whether there was something to remove, so a second removal reports false.
    EXPECT_FALSE(Resources::remove("text"));
}

TEST_F(ResourcesTest, OnlyTemplatesAreAccepted) {
    GameObject* live = GameObject::Create("live");
    // A refused object must leave no entry behind, which the load below confirms, and the log has
    // to say how to make a proper template.
    EXPECT_FALSE(Resources::addTemplate("live", live));
    EXPECT_FALSE(Resources::addTemplate("none", nullptr));
    EXPECT_EQ(Resources::Load<GameObject>("live"), nullptr);
    EXPECT_TRUE(Debug::contains(
        "Resources: 'live' is not an object template; make it with GameObject::CreateTemplate"));
}

TEST_F(ResourcesTest, RegisteringANameAgainReplacesIt) {
    Resources::addText("License", "old");
    // Loaded before the name is registered again, so this handle must keep the old text alive by
    // itself.
    auto held = Resources::Load<TextAsset>("License");
    Resources::addText("License", "new");
    EXPECT_EQ(Resources::Load<TextAsset>("License")->text(), "new");
    EXPECT_EQ(held->text(), "old") << "a text already loaded stays valid";
}

}  // namespace
}  // namespace ringshot
