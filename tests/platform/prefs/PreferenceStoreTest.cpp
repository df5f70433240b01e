/*
 * Exercises a keyed store of ints, floats and strings through its public calls alone. Most tests
 * build a local store with no file behind it, write keys and read them back with a default that
 * differs from the stored value, so a lost entry cannot pass for a hit. The last test turns to the
 * store that PreferenceStore::current() returns, which TestWorld::use() swaps and which has to be
 * the fallback again once an installed store is destroyed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

using namespace std::string_literals;

TEST(PreferenceStoreValues, EachTypeReadsBackWhatWasSet) {
    PreferenceStore store;
    for (int value : {0, 1, -1, INT_MAX, INT_MIN}) {
        store.SetInt("int", value);
        EXPECT_EQ(store.GetInt("int", 42), value);
    }
    for (float value : {0.0f, -0.0f, 0.5f, -1.25e-30f, std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()}) {
        store.SetFloat("float", value);
        const float read = store.GetFloat("float", 42.0f);
        EXPECT_EQ(read, value);
        // -0.0f == 0.0f is true, so the comparison above would accept a store that loses the sign
        // of negative zero.
        EXPECT_EQ(std::signbit(read), std::signbit(value));
    }
    // The s suffix keeps the full length: "nul\0inside"s holds 10 characters, while a conversion
    // from const char* would stop after 3.
    for (const std::string& value :
         {""s, "PLAYER"s, "\xE3\x81\x82\xF0\x9F\x8E\xAE"s, "nul\0inside"s, std::string(100000, 'x')}) {
        store.SetString("string", value);
        EXPECT_EQ(store.GetString("string", "default"), value);
    }
}

TEST(PreferenceStoreValues, AbsentOrOtherTypedKeyGivesTheDefault) {
    PreferenceStore store;
    EXPECT_EQ(store.GetInt("TUTORIAL_CLEARED"), 0);
    EXPECT_EQ(store.GetInt("TUTORIAL_CLEARED", 7), 7);
    EXPECT_EQ(store.GetFloat("f"), 0.0f);
    EXPECT_EQ(store.GetFloat("f", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("s"), "");
    EXPECT_EQ(store.GetString("s", "none"), "none");

    store.SetInt("i", 5);
    store.SetFloat("f", 1.5f);
    store.SetString("s", "text");
    // No conversion between types: the stored int 5 reads as the float default -1.0f, not as 5.0f.
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);

    // Setting another type replaces the value and its type.
    store.SetString("i", "now a string");
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now a string");
}

TEST(PreferenceStoreValues, HasKeyDeleteKeyAndDeleteAll) {
    PreferenceStore store;
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("a", 1);
    store.SetString("b", "");  // an empty string is still a value
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("A"));  // keys are case-sensitive

    store.DeleteKey("a");
    // Deleting an absent key has to be harmless and leave the other keys alone.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_TRUE(store.HasKey("b"));

    store.SetInt("c", 3);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    store.SetInt("c", 4);
    EXPECT_EQ(store.GetInt("c"), 4);
}

TEST(PreferenceStoreMemory, SaveSucceedsAndKeepsValues) {
    PreferenceStore store;
    // With no file to write, Save() still returns true and clears the unsaved flag.
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(store.filePath().empty());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(PreferenceStoreCurrent, FallbackUntilInstalledAndResetWhenTheStoreGoes) {
    TestWorld world;
    PreferenceStore& fallback = PreferenceStore::current();
    {
        PreferenceStore mine;
        mine.SetInt("x", 3);
        // use() hands back what was installed before; passing that in again undoes the swap.
        PreferenceStore* before = world.use(&mine);
        EXPECT_EQ(&PreferenceStore::current(), &mine);
        EXPECT_EQ(PreferenceStore::current().GetInt("x"), 3);
        world.use(before);
        EXPECT_EQ(&PreferenceStore::current(), &fallback);
        // Installed once more so that mine is destroyed at the closing brace while it is still
        // current.
        world.use(&mine);
    }
    // A destroyed store must not stay installed: current() would dangle.
    EXPECT_EQ(&PreferenceStore::current(), &fallback);
}

}  // namespace
}  // namespace ringshot
