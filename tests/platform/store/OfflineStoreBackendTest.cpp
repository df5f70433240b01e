#include <gtest/gtest.h>

#include "platform/store/OfflineStoreBackend.h"
#include "platform/store/StoreSelection.h"
#include "platform/store/StoreTestSupport.h"

namespace ringshot::test {
namespace {

// The no-signal path: every request still gets a handle and completes, with the error flag.
TEST(OfflineStoreBackend, EveryRequestCompletesWithTheErrorFlag) {
    StoreSelection::Settings settings;
    settings.onlinePlay = false;
    settings.dataFolder = "/nonexistent";
    std::string note;
    StoreService service(StoreSelection::makeBackend(settings, note));
    EXPECT_EQ(service.backendKind(), "offline");

    const std::vector<uint8_t> extra = rankingExtraData("Ann", 150, 30.0f);
    auto user = await(service, service.getLoggedInUser());
    auto around = await(service, service.getEntries("MAINSCORE", 10, LeaderboardFilterType::none,
                                                    LeaderboardStartAt::centeredOnViewerOrTop));
    auto top = await(
        service, service.getEntries("MAINSCORE", 10, LeaderboardFilterType::none, LeaderboardStartAt::top));
    LeaderboardEntryList list;
    list.leaderboardName = "MAINSCORE";
    auto next = await(service, service.getNextEntries(list));
    auto previous = await(service, service.getPreviousEntries(list));
    auto written = await(service, service.writeEntry("MAINSCORE", 150, extra, true));

    for (const bool isError :
         {user.isError, around.isError, top.isError, next.isError, previous.isError, written.isError}) {
        EXPECT_TRUE(isError);
    }
    EXPECT_FALSE(written.data);
    EXPECT_EQ(written.error.message, OfflineStoreBackend::kMessage);
    EXPECT_TRUE(around.data.empty());
}

}  // namespace
}  // namespace ringshot::test
