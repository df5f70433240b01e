#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/store/LeaderboardUrl.h"
#include "platform/store/StoreSelection.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

TEST(StoreSelection, ChoosesTheBackendFromTheSettingsInOnePlace) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        bool online;
        std::string folder;
        std::string url;
        const char* kind;
        bool noted;
    };
    const Case cases[] = {
        {"default: the local leaderboard", true, folder.path(), "", "local", false},
        {"online play off", false, folder.path(), "http://127.0.0.1:8750", "offline", false},
        {"a loopback server", true, folder.path(), "http://127.0.0.1:8750", "online", false},
        {"a remote server over TLS", true, folder.path(), "https://scores.example.org", "online", false},
        {"a remote server without TLS is refused", true, folder.path(), "http://scores.example.org",
         "offline", true},
        {"no data folder", true, "", "", "offline", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSelection::Settings settings;
        settings.onlinePlay = c.online;
        settings.dataFolder = c.folder;
        settings.leaderboardUrl = c.url;
        std::string note;
        auto backend = StoreSelection::makeBackend(settings, note);
        ASSERT_TRUE(backend);
        EXPECT_EQ(backend->kind(), c.kind);
        EXPECT_EQ(!note.empty(), c.noted) << note;
    }
}

TEST(StoreSelection, ReadsOnlinePlayAndTheServerFromThePreferences) {
    PreferenceStore preferences;
    auto settings = StoreSelection::fromPreferences(preferences, "/data", "Ann");
    EXPECT_TRUE(settings.onlinePlay);
    EXPECT_TRUE(settings.leaderboardUrl.empty());
    EXPECT_EQ(settings.displayName, "Ann");
    preferences.SetInt(StoreSelection::kOnlinePlayKey, 0);
    preferences.SetString(StoreSelection::kLeaderboardUrlKey, "https://scores.example.org");
    settings = StoreSelection::fromPreferences(preferences, "/data", "");
    EXPECT_FALSE(settings.onlinePlay);
    EXPECT_EQ(settings.leaderboardUrl, "https://scores.example.org");
    EXPECT_EQ(settings.displayName, "Player");
}

TEST(StoreSelection, InstallsTheCurrentServiceAndSwitchesItToAServerOnRequest) {
    ScratchFolder folder;
    World world;
    StoreSelection::Settings settings;
    settings.dataFolder = folder.path();
    StoreService& service = StoreSelection::install(settings, &world);
    EXPECT_EQ(StoreService::current(), &service);
    EXPECT_EQ(service.backendKind(), "local");

    std::string error;
    EXPECT_FALSE(StoreSelection::useLeaderboardServer("http://scores.example.org", error));
    EXPECT_NE(error.find("https"), std::string::npos) << error;
    EXPECT_EQ(service.backendKind(), "local");

    EXPECT_TRUE(StoreSelection::useLeaderboardServer("http://127.0.0.1:9", error)) << error;
    EXPECT_EQ(service.backendKind(), "online");
    // Nothing listens there: the request fails with the error flag, delivered by the world's frames.
    bool failed = false;
    service.getLoggedInUser()->onComplete(
        [&](const StoreMessage<StoreUser>& message) { failed = message.isError; });
    for (int frame = 0; frame < 1000 && !failed; ++frame) {
        service.waitForCompletion(std::chrono::milliseconds(10));
        world.runFrame();
    }
    EXPECT_TRUE(failed);

    StoreSelection::uninstall();
    EXPECT_EQ(StoreService::current(), nullptr);
}

TEST(LeaderboardUrl, AcceptsPlainHttpOnLoopbackOnly) {
    struct Case {
        const char* url;
        const char* canonical;  // nullptr: refused
    };
    const Case cases[] = {
        {"http://127.0.0.1:8750", "http://127.0.0.1:8750"},
        {"http://localhost:8750/", "http://localhost:8750"},
        {"http://[::1]:8750", "http://[::1]:8750"},
        {"http://127.9.8.7", "http://127.9.8.7:80"},
        {"https://scores.example.org", "https://scores.example.org:443"},
        {"https://10.0.0.5:9443", "https://10.0.0.5:9443"},
        {"http://10.0.0.5:8750", nullptr},
        {"http://0.0.0.0:8750", nullptr},
        {"http://localhost.example.org", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"https://user:secret@scores.example.org", nullptr},
        {"https://scores.example.org/v1?x=1", nullptr},
        {"http://127.0.0.1:0", nullptr},
        {"http://127.0.0.1:70000", nullptr},
        {"http://127.0.0.1:", nullptr},
        {"https://", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string error;
        auto parsed = LeaderboardUrl::parse(c.url, error);
        if (c.canonical) {
            ASSERT_TRUE(parsed) << error;
            EXPECT_EQ(parsed->text(), c.canonical);
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace
}  // namespace ringshot::test
