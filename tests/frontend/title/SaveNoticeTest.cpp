// The title tells the player what became of their saved progress.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "frontend/title/SaveNotice.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempFolder.h"
#include "platform/render/TextMesh.h"
#include "support/TestWorld.h"

namespace ringshot {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Checks which lines SaveNotice puts on the title menu for three states of the save folder. For
// each case a first store writes and flushes one value into a temporary folder, prepare alters
// that folder, and a second store opens whatever path prepare returns. The world is given that
// second store before the notice is built, and the resulting texts are gathered by object name and
// compared with the expected parts.
PreferenceStore::Options quiet() {
    PreferenceStore::Options options;
    options.log = [](std::string_view) {};
    return options;
}

// The notice's lines under a fresh parent, by object name.
std::map<std::string, std::string> noticeLines() {
    GameObject* parent = GameObject::Create("TitleMenu");
    SaveNotice::addTo(parent->transform(), vec3(0.0f), 2.6f);
    std::map<std::string, std::string> lines;
    for (Transform* child : parent->transform()->children()) {
        if (auto* text = child->gameObject()->GetComponent<TextMesh>())
            lines[child->gameObject()->name()] = text->text();
    }
    return lines;
}

TEST(SaveNotice, SaysWhatBecameOfTheSavedProgressAndNothingWhileAllIsWell) {
    const struct {
        const char* name;
        std::function<fs::path(const fs::path& folder)> prepare;  // returns the folder the store opens
        std::map<std::string, std::string> expected;              // line name -> a part of its text
    } cases[] = {
        {"a store that saves", [](const fs::path& folder) { return folder; }, {}},
        {"the save file deleted, its backup there",
         [](const fs::path& folder) {
             fs::remove(folder / "prefs.sqlite");
             return folder;
         },
         {{"LoadNotice", "restored from its backup copy"}}},
        {"a folder that cannot be made",
         [](const fs::path& folder) {
             // A plain file takes the place of a parent directory, so no folder can be made
             // beneath it.
             std::ofstream(folder / "a-file") << "in the way";
             return folder / "a-file" / "saves";
         },
         {{"SaveWarning", "Progress is not being saved"}, {"SaveWarningDetail", "folder cannot be created"}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        test::TempFolder data;
        {
            // The inner scope closes this store before prepare removes or adds files in its
            // folder.
            PreferenceStore played(data.path(), quiet());
            played.SetInt("TUTORIAL_CLEARED", 1);
            ASSERT_TRUE(played.flush());
        }
        PreferenceStore store(test.prepare(data.path()), quiet());
        TestWorld world;
        world.use(&store);
        const std::map<std::string, std::string> lines = noticeLines();
        // For the store that saves this is the whole check: with nothing expected, the loop below
        // has no rounds.
        ASSERT_EQ(lines.size(), test.expected.size());
        for (const auto& [name, part] : test.expected) {
            ASSERT_TRUE(lines.count(name)) << name;
            EXPECT_THAT(lines.at(name), HasSubstr(part));
        }
        // Detaches the store while both it and the world are still alive.
        world.use(static_cast<PreferenceStore*>(nullptr));
    }
}

}  // namespace
}  // namespace ringshot
