// Which leaderboard a runtime's result screens talk to: the preferences decide, the command line's
// server takes precedence, and an address the rules refuse leaves the game offline rather than local.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Runtime.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/store/StoreSelection.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot {
namespace {

// Opens one runtime per table row on a scratch folder and checks which leaderboard backend it
// picked. A row's preferences are written through a store that is closed again before the runtime
// opens the folder. The runtime's store must be the current one while it lives, and the earlier
// one must be back once it is gone.
TEST(RuntimeStore, TheBackendFollowsThePreferencesAndTheCommandLine) {
    struct Case {
        const char* name;
        bool dataFolder;
        std::optional<int> onlinePlay;
        const char* preferredUrl;
        const char* commandLineUrl;
        const char* kind;
    };
    const Case cases[] = {
        {"no data folder", false, {}, "", "", "offline"},
        {"data folder", true, {}, "", "", "local"},
        {"online play off", true, 0, "", "", "offline"},
        {"server in the preferences", true, {}, "http://127.0.0.1:9", "", "online"},
        {"server on the command line", true, 0, "", "http://127.0.0.1:9", "online"},
        {"plain http off loopback", true, {}, "", "http://scores.example", "offline"},
    };
    Debug::setEcho(false);
    SceneRegistry registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder("runtime-store");
        // This asks whether the optional holds a value, not whether the value is true: an online
        // play setting of 0 is still written. A row with neither setting never opens the store
        // here, so the runtime meets the defaults.
        if (c.onlinePlay || *c.preferredUrl) {
            PreferenceStore prefs(folder.path());
            if (c.onlinePlay) prefs.SetInt(StoreSelection::kOnlinePlayKey, *c.onlinePlay);
            if (*c.preferredUrl) prefs.SetString(StoreSelection::kLeaderboardUrlKey, c.preferredUrl);
            prefs.close();
        }
        // Taken before the runtime exists; the inner block then ends its life before the last
        // comparison.
        StoreService* before = StoreService::current();
        {
            Runtime::Options options;
            if (c.dataFolder) options.dataFolder = folder.path();
            options.leaderboardUrl = c.commandLineUrl;
            Runtime runtime(options, registry);
            ASSERT_NE(runtime.store(), nullptr);
            EXPECT_EQ(StoreService::current(), runtime.store());
            EXPECT_EQ(runtime.store()->backendKind(), c.kind);
        }
        EXPECT_EQ(StoreService::current(), before);
    }
}

}  // namespace
}  // namespace ringshot
